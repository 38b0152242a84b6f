// SPDX-License-Identifier: GPL-3.0-or-later
// A test that passes but logs: an unknown warning, or (given "known") only the
// offscreen platform's known lines. The log check must fail the first and pass
// the second.

#include <QtTest>

#include <cstdio>

class TestLogCheckPlanted : public QObject {
    Q_OBJECT

private slots:
    void logs() {
        if (QCoreApplication::arguments().contains("known")) {
            qWarning("This plugin does not support raise()");
            std::fprintf(stderr, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-x'\n");
        } else {
            qWarning("something the program did not expect");
        }
        QVERIFY(true);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TestLogCheckPlanted test;
    // Only the test's own options reach QtTest.
    return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
}
#include "test_logcheck_planted.moc"
