// SPDX-License-Identifier: GPL-3.0-or-later
// Windows keep their twips layout on a screen of any scale: 15 twips a pixel
// at 96 dpi, and above that the toolkit scales windows, controls and fonts by
// the screen's device pixel ratio alike, so what fits at 96 dpi fits at 120
// or 144. Run on screens of several densities (see CMakeLists.txt).

#include "browser/fakeengine.h"
#include "browser/form19.h"
#include "support/program.h"
#include "support/workdir.h"
#include "ui/window.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

namespace {

FakeEngine engine;

} // namespace

class TestScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new browser::Form19(engine); });
    }
    void cleanup() { resetProgram(); }

    // A screen of GRX_SCREEN_DPI dots an inch (96 unless set) scales windows
    // by that over 96, unrounded (1.25 at 120 dpi, not 1), and fonts stay at
    // 96 logical dots an inch, the twips' own: were the scale rounded, the
    // rest would go to the fonts alone, and captions would outgrow their
    // controls.
    void theScreensScaleIsTakenWhole() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const qreal dpi = qEnvironmentVariableIsSet("GRX_SCREEN_DPI")
                              ? qEnvironmentVariable("GRX_SCREEN_DPI").toDouble()
                              : 96;
        QCOMPARE(screen->devicePixelRatio(), dpi / 96);
        QCOMPARE(screen->logicalDotsPerInchY(), 96.0);
    }

    // Each window's client area, in the layouts' twips: in logical pixels it
    // is 15 twips a pixel at every scale, and on the screen it covers that
    // times the device pixel ratio, as its fonts do.
    void windowsAreTheirTwipsTimesTheScale_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("twips");
        const QList<std::tuple<const char*, int, int>> areas{
            {"Form1", 4065, 4320},  {"Form2", 4545, 3555},  {"Form3", 2715, 3810},  {"Form4", 3825, 3660},
            {"Form5", 3885, 4515},  {"Form6", 5370, 4740},  {"Form7", 1560, 2415},  {"Form8", 3405, 4200},
            {"Form9", 3405, 4695},  {"Form10", 3390, 4590}, {"Form11", 5355, 2805}, {"Form12", 4560, 5460},
            {"Form13", 3180, 5340}, {"Form14", 4545, 2775}, {"Form15", 6660, 5430}, {"Form16", 4620, 5565},
            {"Form17", 6765, 7560}, {"Form18", 4230, 5160}, {"Form19", 8820, 6345},
        };
        for (const auto& [form, width, height] : areas)
            QTest::newRow(form) << QString(form) << QSize(width, height);
    }
    void windowsAreTheirTwipsTimesTheScale() {
        QFETCH(QString, form);
        QFETCH(QSize, twips);
        WorkDir dir;
        ui::Window* w = ui::openForm(form);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize logical(twips.width() / 15, twips.height() / 15);
        QCOMPARE(w->size(), logical);
        const qreal ratio = w->devicePixelRatioF();
        QCOMPARE(ratio, w->screen()->devicePixelRatio());
        const QImage shown = w->grab().toImage();
        QCOMPARE(shown.size(), (QSizeF(logical) * ratio).toSize());
        // A font's points are logical pixels at 96 dpi, scaled with the window:
        // the main window's Arial 8.25 is 11 of its pixels high at any scale.
        if (form == "Form1") {
            CONTROL(QWidget, exit, w, "Command4");
            QCOMPARE(QFontInfo(exit->font()).pixelSize(), 11);
        }
    }
};

int main(int argc, char* argv[]) {
    ui::scaleWithTheScreen();
    QApplication application(argc, argv);
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_scaling.moc"
