// SPDX-License-Identifier: GPL-3.0-or-later
// The fault injector must reach the calls the program makes; were a call to
// slip past it, every test built on it would pass without testing anything.
#include "records/recordfile.h"
#include "support/faultinject.h"
#include "support/workdir.h"

#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using Call = FaultInjector::Call;

class TestFaultInject : public QObject {
    Q_OBJECT
private slots:
    void failsTheNthCallOnThePath();
    void reachesTheRecordWriter_data();
    void reachesTheRecordWriter();
    void killsAtTheChosenCall();
};

void TestFaultInject::failsTheNthCallOnThePath() {
    WorkDir dir;
    FaultInjector faults;
    faults.fail(Call::Write, "b.txt", ENOSPC, 2);
    const int a = ::open("a.txt", O_WRONLY | O_CREAT, 0644);
    const int b = ::open("b.txt", O_WRONLY | O_CREAT, 0644);
    QVERIFY(a >= 0 && b >= 0);
    QCOMPARE(::write(a, "x", 1), 1);
    QCOMPARE(::write(b, "x", 1), 1);
    errno = 0;
    QCOMPARE(::write(b, "y", 1), -1);
    QCOMPARE(errno, ENOSPC);
    QCOMPARE(::write(b, "z", 1), 1);
    QCOMPARE(faults.count(Call::Write, "b.txt"), 3);
    QCOMPARE(faults.count(Call::Open, ".txt"), 2);
    ::close(a);
    ::close(b);
}

void TestFaultInject::reachesTheRecordWriter_data() {
    QTest::addColumn<int>("call");
    QTest::newRow("open") << int(Call::Open);
    QTest::newRow("write") << int(Call::Write);
    QTest::newRow("fdatasync") << int(Call::Fdatasync);
}

void TestFaultInject::reachesTheRecordWriter() {
    QFETCH(int, call);
    WorkDir dir;
    // Onto a file that exists: a new file is written before it has a name.
    dir.write("r.ref", "Nick\r\n");
    FaultInjector faults;
    faults.fail(Call(call), "r.ref", EIO);
    QVERIFY(!records::appendRecord("r.ref", {"Earl"}).ok);
    QVERIFY(faults.count(Call(call), "r.ref") >= 1);
}

void TestFaultInject::killsAtTheChosenCall() {
    WorkDir dir;
    dir.write("k.ref", "Nick\r\n");
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FaultInjector faults;
        faults.killAt(Call::Write, "k.ref");
        static_cast<void>(records::appendRecord("k.ref", {"Earl"})); // killed in the write
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

QTEST_GUILESS_MAIN(TestFaultInject)
#include "test_faultinject.moc"
