// SPDX-License-Identifier: GPL-3.0-or-later
// placeholder
#include <QtTest>
class TestWindowsFiles : public QObject {
    Q_OBJECT
private slots:
    void nothing() {}
};
QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "test_windowsfiles.moc"
