// SPDX-License-Identifier: GPL-3.0-or-later
// The names of a file list in their shared buffer: every copy keeps its own
// names through any mix of changes to it and to the others, and every name
// comes back exactly as it went in.
#include "ui/namelist.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Puts `name` in its place in `list` and in the plain list `names`.
void add(ui::NameList& list, QStringList& names, const QString& name) {
    const auto at = std::lower_bound(names.begin(), names.end(), name, ui::listsBefore);
    if (at != names.end() && *at == name)
        return;
    QCOMPARE(list.lowerBound(name), at - names.begin());
    list.insert(at - names.begin(), name);
    names.insert(at, name);
}

} // namespace

class TestNameList : public QObject {
    Q_OBJECT
private slots:
    void namesComeBackExactly_data();
    void namesComeBackExactly();
    void copiesKeepTheirOwnNames();
    void aFilteredListIsItsOwn();
};

void TestNameList::namesComeBackExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Wrestler 1.wre";
    QTest::newRow("accented") << QString::fromUtf8("Se\xc3\xb1or.wre");
    QTest::newRow("escaped byte") << QString("Se") + QChar(0xDCF1) + "or.wre";
    QTest::newRow("control picture") << QString("a") + QChar(0x240A) + "b.are";
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x98\x80.ref");
}

void TestNameList::namesComeBackExactly() {
    QFETCH(QString, name);
    ui::NameList list;
    QStringList names;
    for (const QString& other : {QString("a.wre"), QString("z.wre"), name, QString("M.wre")})
        add(list, names, other);
    QCOMPARE(list.toStringList(), names);
    QCOMPARE(list.indexOf(name), names.indexOf(name));
    QCOMPARE(list.isPlain(list.indexOf(name)), ui::NameList::isPlain(name));
}

void TestNameList::copiesKeepTheirOwnNames() {
    // Three lists, two of them copies of the first, changed in turn by
    // inserts and removals many times their size, so that each outgrows the
    // buffer it shares and takes a fresh one, while the others keep theirs.
    QRandomGenerator random(7);
    const auto someName = [&random] {
        const QString stem = QString::number(random.bounded(400)).repeated(1 + int(random.bounded(30)));
        switch (random.bounded(4)) {
        case 0:
            return stem + QChar(0xDC81) + ".wre";
        case 1:
            return stem.toUpper() + ".WRE";
        default:
            return stem + ".wre";
        }
    };
    ui::NameList first;
    QStringList firstNames;
    for (int i = 0; i < 200; ++i)
        add(first, firstNames, someName());
    ui::NameList lists[] = {first, first, first};
    QStringList names[] = {firstNames, firstNames, firstNames};
    for (int round = 0; round < 6000; ++round) {
        const int which = int(random.bounded(3));
        ui::NameList& list = lists[which];
        QStringList& plain = names[which];
        if (!plain.isEmpty() && random.bounded(2) == 0) {
            const auto row = qsizetype(random.bounded(int(plain.size())));
            list.removeAt(row);
            plain.removeAt(row);
        } else {
            add(list, plain, someName());
        }
        if (round % 500 == 0 || round == 5999)
            for (int i = 0; i < 3; ++i)
                QCOMPARE(lists[i].toStringList(), names[i]);
    }
    QVERIFY(lists[0] != lists[1] || names[0] == names[1]);
}

void TestNameList::aFilteredListIsItsOwn() {
    ui::NameList all;
    QStringList names;
    for (const char* name : {"a.ref", "b.wre", "c.ref", "d.wre"})
        add(all, names, name);
    const auto refs = [](const ui::NameList& list, qsizetype row) { return list.at(row).endsWith(".ref"); };
    ui::NameList some = all.filtered(refs);
    QCOMPARE(some.toStringList(), QStringList({"a.ref", "c.ref"}));
    QVERIFY(all.filtered([](const ui::NameList&, qsizetype) { return true; }).sharesRows(all));
    QStringList someNames = some.toStringList();
    add(some, someNames, "b.ref");
    QCOMPARE(some.toStringList(), QStringList({"a.ref", "b.ref", "c.ref"}));
    QCOMPARE(all.toStringList(), names);
}

QTEST_GUILESS_MAIN(TestNameList)
#include "test_namelist.moc"
