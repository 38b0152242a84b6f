// SPDX-License-Identifier: GPL-3.0-or-later
// The names of a file list in their shared buffer: every copy keeps its own
// names through any mix of changes to it and to the others, and every name
// comes back exactly as it went in.
#include "ui/namelist.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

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
    void longListsThroughEveryChange_data();
    void longListsThroughEveryChange();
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
    const auto refs = [](const ui::NameList::Name& name) { return name.text().endsWith(".ref"); };
    ui::NameList some = all.filtered(refs);
    QCOMPARE(some.toStringList(), QStringList({"a.ref", "c.ref"}));
    QVERIFY(all.filtered([](const ui::NameList::Name&) { return true; }).sharesRows(all));
    QStringList someNames = some.toStringList();
    add(some, someNames, "b.ref");
    QCOMPARE(some.toStringList(), QStringList({"a.ref", "b.ref", "c.ref"}));
    QCOMPARE(all.toStringList(), names);
}

// A list as a folder reading makes it, of `count` names in order, some of
// them beyond plain ASCII; `names` gets the same.
ui::NameList readList(int count, QStringList& names) {
    for (int i = 0; i < count; ++i)
        names.append(i % 97 == 0 ? QString("n%1").arg(i, 6, 10, QChar('0')) + QChar(0xE9) + ".wre"
                                 : QString("n%1.wre").arg(i, 6, 10, QChar('0')));
    std::sort(names.begin(), names.end(), ui::listsBefore);
    std::string text;
    std::vector<ui::NameList::Slot> rows;
    for (const QString& name : names) {
        const bool wide = !ui::NameList::isPlain(name);
        const QByteArray bytes =
            wide ? QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) : name.toLatin1();
        rows.push_back({quint32(text.size()), quint32(bytes.size()), wide, 0});
        text.append(bytes.constData(), size_t(bytes.size()));
    }
    return ui::NameList(std::move(text), std::move(rows));
}

void TestNameList::longListsThroughEveryChange_data() {
    // Where the changes fall: at the front, as names that sort first do; all
    // over; at the end.
    QTest::addColumn<int>("where");
    QTest::newRow("front") << 0;
    QTest::newRow("anywhere") << 1;
    QTest::newRow("end") << 2;
}

void TestNameList::longListsThroughEveryChange() {
    // A list of some thousands of names, and a copy of it, through thousands
    // of inserts in one place (rows that outgrow their block) and as many
    // removals (blocks that empty or grow short), the names of the reading
    // and the names put in alike: each keeps its own names exactly, and
    // equal lists compare equal however their rows lie.
    QFETCH(int, where);
    QStringList names;
    ui::NameList list = readList(5000, names);
    const ui::NameList copy = list;
    const QStringList copyNames = names;
    QRandomGenerator random(11);
    for (int i = 0; i < 6000; ++i) {
        const QString name = QString("%1a%2").arg(where == 2 ? "z" : "").arg(i) +
                             (i % 5 == 0 ? QString(QChar(0xDCF1)) : QString()) + ".wre";
        // Anywhere: at a random row, as a list takes a name at the row it is given.
        const auto at = where == 1 ? names.begin() + random.bounded(int(names.size()) + 1)
                                   : std::lower_bound(names.begin(), names.end(), name, ui::listsBefore);
        list.insert(at - names.begin(), name);
        names.insert(at, name);
    }
    QCOMPARE(list.size(), names.size());
    QCOMPARE(list.toStringList(), names);
    QCOMPARE(copy.toStringList(), copyNames);
    for (qsizetype row : {qsizetype(0), names.size() / 2, names.size() - 1})
        QCOMPARE(list.at(row), names.at(row));
    while (names.size() > 40) {
        const qsizetype row = where == 1   ? qsizetype(random.bounded(int(names.size())))
                              : where == 0 ? 0
                                           : names.size() - 1;
        list.removeAt(row);
        names.removeAt(row);
        if (names.size() % 1000 == 0)
            QCOMPARE(list.toStringList(), names);
    }
    QCOMPARE(list.toStringList(), names);
    QCOMPARE(list.textBytes(),
             size_t(std::accumulate(
                 names.cbegin(), names.cend(), qsizetype(0), [](qsizetype sum, const QString& name) {
                     return sum + (ui::NameList::isPlain(name) ? name.size() : 2 * name.size());
                 })));
    QCOMPARE(copy.toStringList(), copyNames);

    // Equal names, rows laid out otherwise: equal; one name apart: not.
    ui::NameList again;
    for (qsizetype row = 0; row < names.size(); ++row)
        again.insert(row, names.at(row));
    QVERIFY(again == list);
    again.removeAt(again.size() / 2);
    again.insert(again.size() / 2, "other.wre");
    QVERIFY(again != list);
    while (!list.isEmpty())
        list.removeAt(0);
    QVERIFY(list == ui::NameList());
    list.insert(0, "back.wre");
    QCOMPARE(list.toStringList(), QStringList{"back.wre"});
}

QTEST_GUILESS_MAIN(TestNameList)
#include "test_namelist.moc"
