// The call pattern: stream reading, opening with retries, background work with its completion
// on the user-interface thread, and the tab loader built from them.
#include "remote/akisal.h"
#include "remote/async.h"
#include "remote/baglantiac.h"
#include "remote/remoteerror.h"
#include "remote/tabloader.h"
#include "session/errorreport.h"
#include "tests/remote/stubserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QThread>

#include <atomic>

using namespace dorava;
using namespace dorava::test;

namespace {

// A stream that records the size of every read.
class CountingStream : public ByteStream {
public:
    using ByteStream::ByteStream;
    // Delegates to the base read and appends the count it returned, including a final 0 at the end
    // of data, so a test can compare the exact sequence of read sizes a reader made.
    qint64 Read(char *buffer, qint64 count) override
    {
        const qint64 n = ByteStream::Read(buffer, count);
        reads << n;
        return n;
    }
    // Read sizes in call order; the list stays empty when the reader never calls Read.
    QList<qint64> reads;
};

// Records what the application's error report would show.
struct ReportedErrors {
    // Installs a presenter that appends each shown text and keeps the presenter it replaced; the
    // destructor puts that one back, so capture lasts exactly as long as this object. A test that
    // installs its own presenter afterwards still gets the earlier presenter restored when this
    // object goes, not its own.
    ReportedErrors()
    {
        previous = setErrorPresenter([this](const QString &text) { texts << text; });
    }
    ~ReportedErrors() { setErrorPresenter(previous); }
    QStringList texts;
    ErrorPresenter previous;
};

// Server answer holding a one-column table named BASLIK with two rows; the tab loader test expects
// RecordCount 2 and "Yeni ürünler" in the first cell.
const QByteArray kDuyuruAnswer =
    R"({"result":[{"table":[["BASLIK",26,0,0,0,50,0,0,true,false,0,false,false]],)"
    R"("BASLIK":["Yeni ürünler","Tatil"]}]})";

} // namespace

class TestRemoteCallPattern : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. The setter returns the interval it replaced, so this one
    // call both checks the program's default and shortens every later retry wait: eleven tries
    // with ten waits take about 50 ms instead of 5 s.
    void initTestCase()
    {
        // The program waits 500 ms between tries; the tests need not.
        QCOMPARE(test::setBaglantiAcInterval(std::chrono::milliseconds(5)),
                 std::chrono::milliseconds(500));
    }

    void akisAl_data();
    void akisAl();
    void akisAlStopsAtTheAnnouncedLength();

    void baglantiAcRetriesElevenTimes();
    void baglantiAcClosedPortShowsOneMessage();
    void baglantiAcOpensAtOnce();

    void asyncRunsWorkThenCompletionOnTheUiThread();
    void asyncReRaisesTheWorkErrorAfterTheCompletion();
    void asyncWorkIsNotQueuedBehindStuckCalls();
    void synchronizeRunsOnTheUiThreadAndWaits();

    void tabLoaderFillsTheDataset();
    void tabLoaderIgnoresASecondTrigger();
    void tabLoaderUnreachableServer();
    void tabLoaderCallErrorIsReportedOnceAfterReEnabling();
};

// The rows expect reads in 1024-byte chunks. 2048 bytes need a third read returning 0 to see the
// end, while 1500 ends on the short read of 476 (1500 - 1024). A mismatch, long or short, is
// rejected after reading no more than the stream holds, and an announced length of 0 is refused
// before any read.
void TestRemoteCallPattern::akisAl_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<qint64>>("reads");
    QTest::newRow("2048 bytes: three reads")
        << 2048 << qint64(2048) << true << QList<qint64>{1024, 1024, 0};
    QTest::newRow("1500 bytes: two reads")
        << 1500 << qint64(1500) << true << QList<qint64>{1024, 476};
    QTest::newRow("one byte") << 1 << qint64(1) << true << QList<qint64>{1};
    QTest::newRow("shorter than announced") << 1000 << qint64(1001) << false << QList<qint64>{1000};
    QTest::newRow("longer than announced") << 1000 << qint64(999) << false << QList<qint64>{1000};
    QTest::newRow("announced 0: nothing read") << 10 << qint64(0) << false << QList<qint64>{};
    // Both 32-bit halves count: a length that agrees only in its low half is a mismatch.
    QTest::newRow("high half differs")
        << 16 << ((qint64(1) << 32) + 16) << false << QList<qint64>{16};
    // An empty stream still costs one read, which returns 0 and so falls short of the one
    // announced byte.
    QTest::newRow("empty stream, length 1") << 0 << qint64(1) << false << QList<qint64>{0};
}

void TestRemoteCallPattern::akisAl()
{
    QFETCH(int, size);
    QFETCH(qint64, announced);
    QFETCH(bool, accepted);
    QFETCH(QList<qint64>, reads);
    // Filling with i*7 gives each byte a position-dependent value, so a chunk copied to the wrong
    // offset would fail the buffer comparison.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    CountingStream stream(bytes);
    stream.SetPosition(size / 2); // a used stream is read from its start
    // Preset content that a rejected read must leave in place.
    QByteArray buffer("eski");
    QCOMPARE(AkisAl(stream, announced, buffer), accepted);
    QCOMPARE(stream.reads, reads);
    QCOMPARE(buffer, accepted ? bytes : QByteArray("eski")); // a mismatch is discarded
}

// 102400 bytes against an announced 2048. The bound of three reads leaves room for two 1024-byte
// chunks and one more read that finds data left over. A reader that went to the end would need a
// hundred reads.
void TestRemoteCallPattern::akisAlStopsAtTheAnnouncedLength()
{
    // A stream far longer than announced is not read to its end.
    CountingStream stream(QByteArray(1024 * 100, 'x'));
    QByteArray buffer;
    QVERIFY(!AkisAl(stream, 2048, buffer));
    QVERIFY(stream.reads.size() <= 3);
    QVERIFY(buffer.isEmpty());
}

// Every request gets 503, so the eleven recorded requests are all the tries BaglantiAc makes
// before returning false. The false flag keeps it from showing a message.
void TestRemoteCallPattern::baglantiAcRetriesElevenTimes()
{
    StubServer stub;
    stub.setHandler([](const StubRequest &) { return StubReply{503, {}}; });
    RemoteConnection c(stub.settings());
    QVERIFY(!BaglantiAc(c, false));
    QVERIFY(!c.Connected());
    QCOMPARE(stub.requests().size(), 11);

    // The server comes back on the fourth attempt.
    std::atomic<int> seen = 0;
    // Forgets the requests of the first part so the second count starts from zero.
    stub.clear();
    stub.setHandler([&](const StubRequest &) {
        // The prefix increment gives requests 1 to 3 a 503 and request 4 the successful handshake,
        // so success comes on the fourth try and no further requests follow.
        return ++seen < 4 ? StubReply{503, {}} : StubReply{200, R"({"result":["ok"]})"};
    });
    QVERIFY(BaglantiAc(c, true));
    QVERIFY(c.Connected());
    QCOMPARE(stub.requests().size(), 4);
}

void TestRemoteCallPattern::baglantiAcClosedPortShowsOneMessage()
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = closedPort();
    RemoteConnection c(s);
    int dialogs = 0;
    // Answers each dialog that appears by pressing Tamam and counts them. The check below proves
    // one message for the whole run of failed tries, not one per try.
    ModalAnswer answer([&](QWidget *dialog) {
        ++dialogs;
        pressButton(dialog, QStringLiteral("Tamam"));
    });
    QVERIFY(!BaglantiAc(c, true));
    QVERIFY(answer.wasAnswered());
    QCOMPARE(dialogs, 1);
    QCOMPARE(answer.text(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QCOMPARE(answer.caption(), QStringLiteral("Hata"));
    QCOMPARE(answer.focusedButton(), QStringLiteral("Tamam"));

    // Without the flag: no dialog at all.
    ModalAnswer none([](QWidget *dialog) { pressButton(dialog, QStringLiteral("Tamam")); }, 300);
    QVERIFY(!BaglantiAc(c, false));
    // Keeps the event loop running so that a dialog raised late would still be answered before the
    // check.
    QTest::qWait(400);
    QVERIFY(!none.wasAnswered());
}

// Open makes the first handshake request. BaglantiAc on an open connection makes exactly one more,
// for two in total, so it neither skips the reopen nor retries.
void TestRemoteCallPattern::baglantiAcOpensAtOnce()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    QVERIFY(BaglantiAc(c, true)); // closes and opens again
    QCOMPARE(stub.requests().size(), 2);
}

void TestRemoteCallPattern::asyncRunsWorkThenCompletionOnTheUiThread()
{
    QThread *ui = QThread::currentThread();
    // Written on the worker and read here, hence atomic.
    std::atomic<QThread *> workThread = nullptr;
    QThread *completionThread = nullptr;
    QStringList order;
    std::atomic<bool> workDone = false;
    auto await = Async([&] {
        workThread = QThread::currentThread();
        // The 50 ms sleep keeps the work running well after Await is called, so a completion run
        // too soon would record "too early".
        QThread::msleep(50);
        workDone = true;
    });
    QVERIFY(!workDone); // nothing runs before Await
    await->Await([&] {
        completionThread = QThread::currentThread();
        order << (workDone ? QStringLiteral("after work") : QStringLiteral("too early"));
    });
    order << QStringLiteral("Await returned");
    // QTRY_COMPARE processes events while it waits, which lets the completion queued for this
    // thread run. The expected order shows that Await returned before the completion, so it does
    // not block.
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{QStringLiteral("Await returned"), QStringLiteral("after work")}));
    QVERIFY(workThread != ui);
    QCOMPARE(completionThread, ui);
}

void TestRemoteCallPattern::asyncReRaisesTheWorkErrorAfterTheCompletion()
{
    ReportedErrors errors;
    QStringList events;
    // The work throws, and the completion records how many texts had been reported at the moment
    // it ran.
    Async([] { throw ServerError(QStringLiteral("Sepet bulunamadı")); })->Await([&] {
        events << QStringLiteral("completion, reported so far: %1").arg(errors.texts.size());
    });
    QTRY_COMPARE(errors.texts.size(), 1);
    // A count of 0 at completion time shows that the work's error reaches the presenter only after
    // the completion has run.
    QCOMPARE(events, QStringList{QStringLiteral("completion, reported so far: 0")});
    QCOMPARE(errors.texts, QStringList{QStringLiteral("Sepet bulunamadı")});
    // Extra event processing gives a second report time to appear before the count is checked
    // again.
    QTest::qWait(50);
    QCOMPARE(errors.texts.size(), 1); // shown once
}

void TestRemoteCallPattern::asyncWorkIsNotQueuedBehindStuckCalls()
{
    // As many works as the machine has processors hang (a silent server); one more, a tab
    // the user opens meanwhile, still runs at once.
    struct Shared {
        std::atomic<bool> release = false;
        std::atomic<int> running = 0;
        // Changed only by completions, which run on the UI thread, so these two need no atomics.
        int stuckDone = 0;
        bool freshDone = false;
    };
    auto shared = std::make_shared<Shared>(); // outlives the test if it stops early
    // At least two stuck works, even where the machine reports a single processor; with 8 ideal
    // threads, 8 works hang.
    const int stuck = std::max(2, QThread::idealThreadCount());
    for (int i = 0; i < stuck; ++i)
        Async([shared] {
            ++shared->running;
            while (!shared->release)
                QThread::msleep(2);
        })->Await([shared] { ++shared->stuckDone; });
    // Waiting until every stuck work is running proves they all occupy threads at the same time
    // before the fresh work is started.
    const bool allStarted = QTest::qWaitFor([&] { return shared->running == stuck; }, 5000);
    Async([] {})->Await([shared] { shared->freshDone = true; });
    const bool ranWhileOthersHung = QTest::qWaitFor([&] { return shared->freshDone; }, 2000);
    // Released before any check, so a failing QVERIFY below cannot leave the workers spinning
    // forever.
    shared->release = true;
    QVERIFY(allStarted);
    QVERIFY(ranWhileOthersHung);
    QTRY_COMPARE(shared->stuckDone, stuck);
}

void TestRemoteCallPattern::synchronizeRunsOnTheUiThreadAndWaits()
{
    QThread *ui = QThread::currentThread();
    QThread *ranOn = nullptr;
    QString afterHandOver;
    QString caught;
    bool done = false;
    Async([&] {
        int value = 0;
        Synchronize([&] {
            ranOn = QThread::currentThread();
            value = 7;
        });
        afterHandOver = QString::number(value); // the worker waited for the procedure
        try {
            // A throw inside the UI-thread procedure comes back out of Synchronize in the worker,
            // where it is caught; its message is compared below.
            Synchronize([] { throw std::runtime_error("etiket yok"); });
        } catch (const std::exception &e) {
            caught = QString::fromUtf8(e.what());
        }
    })->Await([&] { done = true; });
    QTRY_VERIFY(done);
    QCOMPARE(ranOn, ui);
    QCOMPARE(afterHandOver, QStringLiteral("7"));
    QCOMPARE(caught, QStringLiteral("etiket yok"));
}

void TestRemoteCallPattern::tabLoaderFillsTheDataset()
{
    StubServer stub;
    stub.enqueue(kDuyuruAnswer);
    RemoteConnection bagc(stub.settings());
    LocalDataset dataset;
    QLabel gif;
    // Hidden first, so the check after load shows that the loader itself made the label shown.
    gif.hide();
    QStringList steps;
    TabLoader loader(
        &gif, [&] { steps << QStringLiteral("begin"); }, [&] { steps << QStringLiteral("end"); });
    bool hata = true;
    QVERIFY(loader.load(
        bagc, dataset, [](TServerMethods1Client &c) { return c.DuyuruVer(); },
        [&](bool h) {
            hata = h;
            steps << QStringLiteral("then rows=%1 gif=%2")
                         .arg(dataset.RecordCount())
                         .arg(gif.isVisible());
        }));
    QVERIFY(loader.isLoading());
    QVERIFY(!gif.isHidden());
    QTRY_VERIFY(!loader.isLoading());
    // end comes before the caller's completion. By then the dataset already holds both rows and
    // the label is no longer visible.
    QCOMPARE(steps, (QStringList{QStringLiteral("begin"), QStringLiteral("end"),
                                 QStringLiteral("then rows=2 gif=0")}));
    QVERIFY(!hata);
    QCOMPARE(dataset.text(0, 0), QStringLiteral("Yeni ürünler"));
    QVERIFY(gif.isHidden());
    QVERIFY(!bagc.Connected()); // the main connection itself was never opened
    // One method call reached the server for the whole load.
    QCOMPARE(stub.calls().size(), 1);
}

void TestRemoteCallPattern::tabLoaderIgnoresASecondTrigger()
{
    StubServer stub;
    // Set on the test thread while the stub's handler polls it.
    std::atomic<bool> release = false;
    // The handshake is answered at once, but the method call blocks until release, so the first
    // load is still running when the second is tried.
    stub.setHandler([&](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["x"]})"};
        while (!release)
            QThread::msleep(5);
        return StubReply{200, kDuyuruAnswer};
    });
    RemoteConnection bagc(stub.settings());
    LocalDataset dataset;
    int begins = 0;
    // No label and no end callback are given; begins counts how often loading really started.
    TabLoader loader(nullptr, [&] { ++begins; }, {});
    auto fetch = [](TServerMethods1Client &c) { return c.DuyuruVer(); };
    QVERIFY(loader.load(bagc, dataset, fetch));
    QVERIFY(!loader.load(bagc, dataset, fetch)); // ignored while the first runs
    release = true;
    QTRY_VERIFY(!loader.isLoading());
    // The ignored trigger called neither begin nor the server.
    QCOMPARE(begins, 1);
    QCOMPARE(stub.calls().size(), 1);
    QVERIFY(loader.load(bagc, dataset, fetch)); // and possible again afterwards
    QTRY_VERIFY(!loader.isLoading());
    QCOMPARE(stub.calls().size(), 2);
}

void TestRemoteCallPattern::tabLoaderUnreachableServer()
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = closedPort();
    RemoteConnection bagc(s);
    LocalDataset dataset;
    // An existing field and row that the failed load must leave as they were.
    dataset.setFields({FieldDef{QStringLiteral("ESKI"), FieldType::Integer}});
    dataset.appendRow();
    QLabel gif;
    bool enabled = true;
    TabLoader loader(
        &gif, [&] { enabled = false; }, [&] { enabled = true; });
    QString stateAtDialog;
    int dialogs = 0;
    ModalAnswer answer([&](QWidget *dialog) {
        ++dialogs;
        // Captured when the dialog appears, to show that the end step has already run and the
        // label is hidden by then.
        stateAtDialog = QStringLiteral("enabled=%1 gifHidden=%2").arg(enabled).arg(gif.isHidden());
        pressButton(dialog, QStringLiteral("Tamam"));
    });
    bool hata = false;
    QVERIFY(loader.load(
        bagc, dataset, [](TServerMethods1Client &c) { return c.DuyuruVer(); },
        [&](bool h) { hata = h; }));
    QTRY_VERIFY(answer.wasAnswered());
    QVERIFY(!loader.isLoading());
    // hata is true for an unreachable server, and the message appears exactly once.
    QVERIFY(hata);
    QCOMPARE(dialogs, 1);
    QCOMPARE(answer.text(), kBaglantiKurulamiyor);
    QCOMPARE(stateAtDialog, QStringLiteral("enabled=1 gifHidden=1"));
    QCOMPARE(dataset.RecordCount(), 1); // the tab keeps what it had
    QCOMPARE(dataset.field(0).name, QStringLiteral("ESKI"));
}

void TestRemoteCallPattern::tabLoaderCallErrorIsReportedOnceAfterReEnabling()
{
    StubServer stub;
    stub.enqueue(StubReply{500, R"({"error":"Duyuru tablosu kilitli"})"});
    RemoteConnection bagc(stub.settings());
    LocalDataset dataset;
    bool enabled = true;
    QLabel gif;
    QStringList stateAtReport;
    ReportedErrors errors;
    // Replaces the presenter installed by ReportedErrors so that the tab's state is recorded at
    // report time as well. When errors goes out of scope, it restores the presenter that came
    // before both. The locals this lambda captures are declared earlier, so they outlive it.
    setErrorPresenter([&](const QString &text) {
        errors.texts << text;
        stateAtReport << QStringLiteral("enabled=%1 gifHidden=%2").arg(enabled).arg(gif.isHidden());
    });
    TabLoader loader(
        &gif, [&] { enabled = false; }, [&] { enabled = true; });
    bool hata = true;
    ModalAnswer noDialog([](QWidget *dialog) { pressButton(dialog, QStringLiteral("Tamam")); },
                         500);
    // The return value of load is not checked here; the test is about how the failure surfaces.
    loader.load(
        bagc, dataset, [](TServerMethods1Client &c) { return c.DuyuruVer(); },
        [&](bool h) { hata = h; });
    QTRY_COMPARE(errors.texts.size(), 1);
    QCOMPARE(errors.texts.at(0), QStringLiteral("Duyuru tablosu kilitli"));
    // The report came after the end step had re-enabled the tab and hidden the label.
    QCOMPARE(stateAtReport, QStringList{QStringLiteral("enabled=1 gifHidden=1")});
    QVERIFY(!hata); // so no second, connection message
    // Events run for 600 ms, during which no dialog may appear and no second report may follow.
    QTest::qWait(600);
    QVERIFY(!noDialog.wasAnswered());
    QCOMPARE(errors.texts.size(), 1);
}

DORAVA_TEST_MAIN(TestRemoteCallPattern)
#include "test_remote_callpattern.moc"
