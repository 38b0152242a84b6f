// SPDX-License-Identifier: GPL-3.0-or-later
// The match writer's pure rules: the random draws, the scripts and whole write-ups.

#include "match/random.h"
#include "match/scripts.h"
#include "match/writeup.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace match;

namespace {

// One card with blanks and capitals in every name, so that any trimming or change of case shows;
// `w2` and `w2Finisher` may be given to empty them.
MatchCard card(const QString& w2 = QStringLiteral("MANKIND jr"),
               const QString& w2Finisher = QStringLiteral("Mandible Claw")) {
    return MatchCard{{{"The Rock Star", "Rock Bottom", "Miami", "6'5", "260"}},
                     {{w2, w2Finisher, "Nowhere", "6'2", "287"}},
                     {{"Earl Hebner", "F"}},
                     {{"Howard Finkel", "F"}},
                     {{"Jim Ross", "F"}}};
}

// The lines as they land in the write-up file: each one followed by CR LF.
QByteArray onDisk(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

class TestScripts : public QObject {
    Q_OBJECT

private slots:
    void engineIsTheStandardMersenneTwister();
    void uniformSequenceIsPinned();
    void drawSequenceIsPinned();
    void drawStaysInRange_data();
    void drawStaysInRange();
    void ratingText_data();
    void ratingText();
    void scriptDrawsComeFromTheVariant();
    void everyScriptIsDrawn_data();
    void everyScriptIsDrawn();
    void writeUpMatchesFixture_data();
    void writeUpMatchesFixture();
    void emptyTokensLeaveNeighboursTogether();
};

void TestScripts::engineIsTheStandardMersenneTwister() {
    // The well-known first outputs for the default seed; a library that differs would change every draw.
    std::mt19937 engine(5489u);
    QCOMPARE(engine(), 3499211612u);
    QCOMPARE(engine(), 581869302u);
}

void TestScripts::uniformSequenceIsPinned() {
    const double expected[] = {0.8147236863931789, 0.9057919370756192, 0.12698681629350606,
                               0.9133758561390194, 0.6323592462254095, 0.09754040499940952,
                               0.2784982188670484, 0.5468815192049838};
    Generator generator;
    for (double u : expected)
        QCOMPARE(generator.uniform(), u);
}

void TestScripts::drawSequenceIsPinned() {
    // Each write-up draws a script (1 to 4), then a rating (1 to 5): the first four write-ups of a run.
    const int expected[] = {4, 5, 1, 5, 3, 1, 2, 3};
    Generator generator;
    for (int i = 0; i < 8; ++i)
        QCOMPARE(generator.draw(i % 2 == 0 ? 4 : 5), expected[i]);

    // So the first write-up after start is always script draw 4 with a rating of 5.
    Generator fresh;
    QCOMPARE(fresh.draw(4), 4);
    QCOMPARE(fresh.draw(5), 5);
}

void TestScripts::drawStaysInRange_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("one") << 1;
    QTest::newRow("script") << 4;
    QTest::newRow("rating") << 5;
}

void TestScripts::drawStaysInRange() {
    QFETCH(int, n);
    Generator generator;
    QList<int> seen(n + 1, 0);
    for (int i = 0; i < 2000; ++i) {
        const int d = generator.draw(n);
        QVERIFY2(d >= 1 && d <= n, qPrintable(QString::number(d)));
        ++seen[d];
    }
    for (int d = 1; d <= n; ++d)
        QVERIFY2(seen[d] > 0, qPrintable(QStringLiteral("never drew %1").arg(d)));
}

void TestScripts::ratingText_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1 out of 5";
    QTest::newRow("2") << 2 << "2 out of 5";
    QTest::newRow("3") << 3 << "3 out of 5";
    QTest::newRow("4") << 4 << "4 out of 5";
    QTest::newRow("5") << 5 << "5 out of 5";
}

void TestScripts::ratingText() {
    QFETCH(int, draw);
    QFETCH(QString, text);
    QCOMPARE(match::ratingText(draw), text);
}

// Singles: four draws for four scripts. Hardcore: four draws for three scripts,
// script 1 for draws 1 and 4. A draw outside the table still picks one of the
// variant's scripts.
void TestScripts::scriptDrawsComeFromTheVariant() {
    // The script (1-based) that each draw from 0 to n + 1 picks; 0 for none of the variant's.
    const auto picks = [](const MatchVariant& variant, const auto& scripts) {
        QList<int> picked;
        for (int draw = 0; draw <= variant.scriptDraws() + 1; ++draw) {
            const MatchScript* script = &scriptFor(variant, draw);
            const auto at = std::find_if(scripts.begin(), scripts.end(),
                                         [script](const MatchScript& s) { return &s == script; });
            picked.append(at == scripts.end() ? 0 : int(at - scripts.begin()) + 1);
        }
        return picked;
    };
    const QList<int> singles = picks(singlesVariant(), singlesScripts());
    QCOMPARE(singlesVariant().scriptDraws(), 4);
    QCOMPARE(singles.mid(1, 4), (QList<int>{1, 2, 3, 4}));
    const QList<int> hardcore = picks(hardcoreVariant(), hardcoreScripts());
    QCOMPARE(hardcoreVariant().scriptDraws(), 4);
    QCOMPARE(hardcore.mid(1, 4), (QList<int>{1, 2, 3, 1}));
    for (const QList<int>& picked : {singles, hardcore}) {
        QVERIFY(picked.first() != 0);
        QVERIFY(picked.last() != 0);
    }
}

void TestScripts::everyScriptIsDrawn_data() {
    QTest::addColumn<const MatchVariant*>("variant");
    QTest::addColumn<int>("scripts");
    QTest::newRow("singles") << &singlesVariant() << 4;
    QTest::newRow("hardcore") << &hardcoreVariant() << 3;
}

// A script that no draw picks would never be written; one added to a list
// without a draw for it is caught here as well as when it is compiled.
void TestScripts::everyScriptIsDrawn() {
    QFETCH(const MatchVariant*, variant);
    QFETCH(int, scripts);
    QCOMPARE(int(variant->scripts.size()), scripts);
    QSet<const MatchScript*> drawn;
    for (int draw = 1; draw <= variant->scriptDraws(); ++draw)
        drawn.insert(&scriptFor(*variant, draw));
    for (const MatchScript& script : variant->scripts) {
        QVERIFY(!script.empty());
        QVERIFY(drawn.contains(&script));
    }
}

void TestScripts::writeUpMatchesFixture_data() {
    QTest::addColumn<bool>("hardcore");
    QTest::addColumn<int>("scriptDraw");
    QTest::addColumn<int>("ratingDraw");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("singles 1") << false << 1 << 1 << "singles1.txt" << 15;
    QTest::newRow("singles 2") << false << 2 << 2 << "singles2.txt" << 14;
    QTest::newRow("singles 3") << false << 3 << 3 << "singles3.txt" << 13;
    QTest::newRow("singles 4") << false << 4 << 4 << "singles4.txt" << 15;
    QTest::newRow("hardcore 1") << true << 1 << 5 << "hardcore1.txt" << 23;
    QTest::newRow("hardcore 2") << true << 2 << 3 << "hardcore2.txt" << 14;
    QTest::newRow("hardcore 3") << true << 3 << 1 << "hardcore3.txt" << 17;
    // Three hardcore scripts over four draws: draw 4 writes script 1 again.
    QTest::newRow("hardcore draw 4") << true << 4 << 5 << "hardcore1.txt" << 23;
}

void TestScripts::writeUpMatchesFixture() {
    QFETCH(bool, hardcore);
    QFETCH(int, scriptDraw);
    QFETCH(int, ratingDraw);
    QFETCH(QString, file);
    QFETCH(int, lineCount);

    const MatchVariant& variant = hardcore ? hardcoreVariant() : singlesVariant();
    const QStringList lines = writeUpLines(variant, card(), scriptDraw, ratingDraw);
    QCOMPARE(lines.size(), lineCount);

    // Line by line first, so a mismatch names the line; then the bytes, line ends included.
    QFile fixture(QStringLiteral(GRX_TEST_SOURCE_DIR "/fixtures/") + file);
    QVERIFY2(fixture.open(QIODevice::ReadOnly), qPrintable(fixture.fileName()));
    const QByteArray expected = fixture.readAll();
    QStringList expectedLines = QString::fromUtf8(expected).split(QStringLiteral("\r\n"));
    QCOMPARE(expectedLines.takeLast(), QString()); // the text after the last line end
    QCOMPARE(lines, expectedLines);
    QCOMPARE(onDisk(lines), expected);
}

void TestScripts::emptyTokensLeaveNeighboursTogether() {
    QCOMPARE(renderScript(singlesScripts()[0], card("")).at(2),
             QStringLiteral("Wait a Minute,  is going out of the ring!  Whats he going to do out there!?"));

    QCOMPARE(renderScript(hardcoreScripts()[0], card("MANKIND jr", "")).at(6),
             QStringLiteral(
                 "MANKIND jr takes The Rock Star outside the ring!! He sets him on tbe table, OH MY GOD!! "
                 "MANKIND jr just connected with  through the table!!!!"));

    // An empty second name still leaves the " vs " between the two sides.
    QCOMPARE(writeUpLines(singlesVariant(), card(""), 1, 1).at(2), QStringLiteral("The Rock Star vs "));
}

QTEST_GUILESS_MAIN(TestScripts)
#include "test_scripts.moc"
