// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/wildcard.h"

#include <QtTest>

using files::wildcardMatch;

// Qt Test pairs each test slot with the slot of the same name plus "_data" and runs it once for
// each row. Renaming one of a pair without the other leaves the test without its rows.
class TestWildcard : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void ignoringCase_data();
    void ignoringCase();
};

void TestWildcard::matches_data() {
    // Column names and types must agree with the QFETCH lines in matches(), since Qt Test checks
    // both at run time.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");

    // This character lies beyond U+FFFF, so a QString holds it as two UTF-16 units. The rows using
    // it fail if a question mark takes one unit instead of one character.
    const QString grin = QStringLiteral("\U0001F600");
    const QString longName = QString(248, 'a') + "cz"; // 250 characters
    QTest::newRow("exact") << "a.ref"
                           << "a.ref" << true;
    QTest::newRow("exact, one more character") << "a.ref"
                                               << "a.refs" << false;
    QTest::newRow("case matters") << "A*"
                                  << "abc" << false;
    QTest::newRow("empty pattern, empty name") << ""
                                               << "" << true;
    QTest::newRow("empty pattern, a name") << ""
                                           << "a" << false;
    QTest::newRow("star, empty name") << "*"
                                      << "" << true;
    QTest::newRow("question mark, empty name") << "?"
                                               << "" << false;
    QTest::newRow("star matches nothing between") << "a*b"
                                                  << "ab" << true;
    QTest::newRow("empty runs between stars") << "a**b"
                                              << "ab" << true;
    QTest::newRow("stars only") << "***"
                                << "abc" << true;
    // The star takes nothing here, and a leading dot gets no special treatment, unlike in a shell.
    QTest::newRow("star before dot file") << "*.wre"
                                          << ".wre" << true;
    // One way to match: the first star takes "X", the second takes "YbZ", and "c" ends the name.
    QTest::newRow("star falls back past a false start") << "a*b*c"
                                                        << "aXbYbZc" << true;
    // The "c" is found, but "d" is left over and no later "c" follows, so the match fails.
    QTest::newRow("last piece must end the name") << "a*b*c"
                                                  << "aXbYcd" << false;
    QTest::newRow("brackets are literal") << "[ab]"
                                          << "[ab]" << true;
    QTest::newRow("brackets are no class") << "[ab]"
                                           << "a" << false;
    QTest::newRow("emoji is one question mark") << "?" << grin << true;
    QTest::newRow("emoji is not two question marks") << "??" << grin << false;
    QTest::newRow("emoji between") << "a?b"
                                   << "a" + grin + "b" << true;
    QTest::newRow("emoji in the pattern") << "*" + grin + "*.ref"
                                          << "x" + grin + "y.ref" << true;
    QTest::newRow("emoji against another emoji") << grin << QStringLiteral("\U0001F601") << false;
    // The name ends right after the first half of a pair, so there is no second half to take with
    // it. It must still count as one character.
    QTest::newRow("lone surrogate is one character") << "a?" << QString("a") + QChar(0xD800) << true;
    QTest::newRow("run of stars on a long name") << "****?c*" << longName << true;
    QTest::newRow("run of stars, no c") << "****?c*" << QString(250, 'a') << false;
    // The question mark has to take "c", and then "z" does not fit the literal "c".
    QTest::newRow("run of stars, c first needs one before") << "****?c*"
                                                            << "cz" << false;
    // Trying every way to share 250 letters among these stars would take practically forever. The
    // row finishes in reasonable time only if the matcher limits how far it goes back.
    QTest::newRow("many stars that cannot match") << "*a*a*a*a*a*a*a*b" << QString(250, 'a') << false;
    QTest::newRow("many stars that match") << "*a*a*a*a*a*a*a*b" << QString(250, 'a') + "b" << true;
    QTest::newRow("long literal") << QString(250, 'x') << QString(250, 'x') << true;
    // 250 question marks use up the 250 characters exactly; the next row has 249 and leaves the
    // final "z" over.
    QTest::newRow("long question marks") << QString(250, '?') << longName << true;
    QTest::newRow("one question mark short") << QString(249, '?') << longName << false;
}

void TestWildcard::matches() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(wildcardMatch(pattern, name), match);
}

// File lists ignore case; deletes do not.
void TestWildcard::ignoringCase_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sensitive");
    QTest::addColumn<bool>("insensitive");
    QTest::newRow("upper-case extension") << "*.wre"
                                          << "ROCK.WRE" << false << true;
    QTest::newRow("same case") << "*.wre"
                               << "rock.wre" << true << true;
    // Capital and small a-umlaut must be taken as equal, so folding the case of ASCII letters
    // alone is not enough.
    QTest::newRow("accented letter") << "\u00c4*"
                                     << "\u00e4rger.ref" << false << true;
    // The case-sensitive result is false because of the extension, not the emoji. The other result
    // shows that a question mark takes a whole emoji when case is ignored too.
    QTest::newRow("emoji has no case") << "?.wre"
                                       << "\U0001F600.WRE" << false << true;
    QTest::newRow("different letters") << "*.wre"
                                       << "rock.wrf" << false << false;
}

void TestWildcard::ignoringCase() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, sensitive);
    QFETCH(bool, insensitive);
    // Without a third argument the match respects case, which the rows with differing case rely
    // on.
    QCOMPARE(wildcardMatch(pattern, name), sensitive);
    QCOMPARE(wildcardMatch(pattern, name, Qt::CaseInsensitive), insensitive);
}

QTEST_GUILESS_MAIN(TestWildcard)
#include "test_wildcard.moc"
