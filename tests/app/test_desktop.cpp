// SPDX-License-Identifier: GPL-3.0-or-later
// Every window is tied to the desktop entry, so that task bars group the
// windows under it, and carries the program's icon: the pictures the desktop
// shows for the entry, at every size.

#include "app/windows/forms.h"
#include "browser/fakeengine.h"
#include "browser/form19.h"
#include "support/program.h"
#include "ui/window.h"

#include <QApplication>
#include <QIcon>
#include <QtTest>

namespace {

const QString kEntry = QStringLiteral("io.github.grx.GRX");
const QString kData = QStringLiteral(GRX_TEST_SOURCE_DIR "/../../data");
FakeEngine engine;

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new browser::Form19(engine); });
    }
    void cleanup() { resetProgram(); }

    void tiedToTheDesktopEntry() {
        QCOMPARE(QGuiApplication::desktopFileName(), kEntry);
        QVERIFY(QFileInfo::exists(kData + "/" + kEntry + ".desktop.in"));
    }

    void everyWindowCarriesTheIcon() {
        for (int n = 1; n <= 19; ++n) {
            ui::Window* w = ui::openForm(QStringLiteral("Form%1").arg(n));
            QVERIFY(w);
            const QIcon icon = w->windowIcon();
            for (int size : {16, 24, 32, 48, 64, 128, 256}) {
                const QImage shown =
                    icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage desktop(
                    QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(kData).arg(size).arg(kEntry));
                QVERIFY2(!desktop.isNull(), qPrintable(QString::number(size)));
                QVERIFY2(shown == desktop.convertToFormat(QImage::Format_ARGB32),
                         qPrintable(QStringLiteral("Form%1 at %2 px").arg(n).arg(size)));
            }
        }
    }

    // As the program starts: the main window shows first, and carries the
    // icon once it has been painted.
    void theMainWindowGetsTheIconOnceDrawn() {
        QApplication::setWindowIcon(QIcon());
        const auto restore = qScopeGuard([] { app::setUpApplication(); });
        app::openMainWindow();
        ui::Window* w = ui::findForm("Form1");
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(!w->windowIcon().isNull());
        const QImage shown =
            w->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage desktop(QStringLiteral("%1/icons/hicolor/32x32/apps/%2.png").arg(kData, kEntry));
        QCOMPARE(shown, desktop.convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
