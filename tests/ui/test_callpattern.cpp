// The call pattern: stream reading, opening with retries, background work with its completion
// on the user-interface thread, the list page built from them, the session context.
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/akisal.h"
#include "remote/remoteerror.h"
#include "session/settings.h"
#include "tests/remote/stubserver.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/testmain.h"
#include "ui/async.h"
#include "ui/baglantiac.h"
#include "ui/busyindicator.h"
#include "ui/errorreport.h"
#include "ui/foregroundcall.h"
#include "ui/listpage.h"
#include "ui/sessioncontext.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace dorava;
using namespace dorava::test;

namespace {

// A stream that records the size of every read.
class CountingStream : public ByteStream {
public:
    using ByteStream::ByteStream;
    qint64 Read(char *buffer, qint64 count) override
    {
        const qint64 n = ByteStream::Read(buffer, count);
        reads << n;
        return n;
    }
    QList<qint64> reads;
};

// A list page as a tab holds it: its context points at the stub.
struct StubPage {
    explicit StubPage(const ConnectionSettings &settings)
    {
        context.bagc().Params = settings;
        page.setFetch(
            [](TServerMethods1Client &c, const TSonucBilgisi &) { return c.DuyuruVer(); });
    }
    SessionContext context{ProgramSettings{}};
    ListPage page{QStringLiteral("Duyurular"), context};
};

const QByteArray kDuyuruAnswer =
    R"({"result":[{"table":[["BASLIK",26,0,0,0,50,0,0,true,false,0,false,false]],)"
    R"("BASLIK":["Yeni ürünler","Tatil"]}]})";

} // namespace

class TestCallPattern : public QObject {
    Q_OBJECT
private slots:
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
    void asyncShowsTheWorkErrorOnceAfterTheCompletion();
    void asyncWorkIsNotQueuedBehindStuckCalls();
    void synchronizeRunsOnTheUiThreadAndWaits();
    void queueGoesOnAtOnceAndKeepsTheOrder();
    void programEndsWhileAWorkWaitsForAHandOver();

    void asyncCompletionGetsTheFailureAsAValue();

    void listPageFillsTheDataset();
    void listPageIgnoresASecondTrigger();
    void listPageUnreachableServer();
    void listPageCallErrorIsReportedOnceAfterReEnabling();
    void listPageDroppedWithItsLoadRunning();
    void listPageTakenDownTellsItsOwnerNothing();
    void listPageLoadsNowOnAWindowConnection();
    void listPageDropsTheAnswerForTheAccountBefore_data();
    void listPageDropsTheAnswerForTheAccountBefore();

    void foregroundChangeWithoutAnswerSaysItMayHaveBeenDone();

    void sessionContextCopiesAndAccountChange();
};

void TestCallPattern::akisAl_data()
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
    QTest::newRow("empty stream, length 1") << 0 << qint64(1) << false << QList<qint64>{0};
}

void TestCallPattern::akisAl()
{
    QFETCH(int, size);
    QFETCH(qint64, announced);
    QFETCH(bool, accepted);
    QFETCH(QList<qint64>, reads);
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    CountingStream stream(bytes);
    stream.SetPosition(size / 2); // a used stream is read from its start
    QByteArray buffer("eski");
    QCOMPARE(AkisAl(stream, announced, buffer), accepted);
    QCOMPARE(stream.reads, reads);
    QCOMPARE(buffer, accepted ? bytes : QByteArray("eski")); // a mismatch is discarded
}

void TestCallPattern::akisAlStopsAtTheAnnouncedLength()
{
    // A stream far longer than announced is not read to its end.
    CountingStream stream(QByteArray(1024 * 100, 'x'));
    QByteArray buffer;
    QVERIFY(!AkisAl(stream, 2048, buffer));
    QVERIFY(stream.reads.size() <= 3);
    QVERIFY(buffer.isEmpty());
}

void TestCallPattern::baglantiAcRetriesElevenTimes()
{
    StubServer stub;
    stub.setHandler([](const StubRequest &) { return StubReply{503, {}}; });
    RemoteConnection c(stub.settings());
    QVERIFY(!BaglantiAc(c, false));
    QVERIFY(!c.Connected());
    QCOMPARE(stub.requests().size(), 11);

    // The server comes back on the fourth attempt.
    std::atomic<int> seen = 0;
    stub.clear();
    stub.setHandler([&](const StubRequest &) {
        return ++seen < 4 ? StubReply{503, {}} : StubReply{200, R"({"result":["ok"]})"};
    });
    QVERIFY(BaglantiAc(c, true));
    QVERIFY(c.Connected());
    QCOMPARE(stub.requests().size(), 4);
}

void TestCallPattern::baglantiAcClosedPortShowsOneMessage()
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = closedPort();
    RemoteConnection c(s);
    {
        MesajKaydi messages;
        QVERIFY(!BaglantiAc(c, true));
        QCOMPARE(messages.mesajlar().size(), 1);
        const GosterilenMesaj m = messages.sonMesaj();
        QCOMPARE(m.metin, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(m.baslik, QStringLiteral("Hata"));
        QCOMPARE(m.dugmeler, QList<MesajDugmesi>{mbOK});
        QCOMPARE(m.varsayilan, int(mbOK));
    }

    // Without the flag: no message at all.
    MesajKaydi none;
    QVERIFY(!BaglantiAc(c, false));
    QVERIFY(none.mesajlar().isEmpty());
}

void TestCallPattern::baglantiAcOpensAtOnce()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    QVERIFY(BaglantiAc(c, true)); // closes and opens again
    QCOMPARE(stub.requests().size(), 2);
}

void TestCallPattern::asyncRunsWorkThenCompletionOnTheUiThread()
{
    QThread *ui = QThread::currentThread();
    std::atomic<QThread *> workThread = nullptr;
    QThread *completionThread = nullptr;
    QStringList order;
    std::atomic<bool> workDone = false;
    auto await = Async([&] {
        workThread = QThread::currentThread();
        QThread::msleep(50);
        workDone = true;
    });
    QVERIFY(!workDone); // nothing runs before Await
    await->Await([&] {
        completionThread = QThread::currentThread();
        order << (workDone ? QStringLiteral("after work") : QStringLiteral("too early"));
    });
    order << QStringLiteral("Await returned");
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{QStringLiteral("Await returned"), QStringLiteral("after work")}));
    QVERIFY(workThread != ui);
    QCOMPARE(completionThread, ui);
}

void TestCallPattern::asyncShowsTheWorkErrorOnceAfterTheCompletion()
{
    MesajKaydi errors;
    QStringList events;
    Async([] { throw ServerError(QStringLiteral("Sepet bulunamadı")); })->Await([&] {
        events
            << QStringLiteral("completion, reported so far: %1").arg(errors.hataRaporlari().size());
    });
    QTRY_COMPARE(errors.hataRaporlari().size(), 1);
    QCOMPARE(events, QStringList{QStringLiteral("completion, reported so far: 0")});
    QCOMPARE(errors.hataRaporlari(), QStringList{QStringLiteral("Sepet bulunamadı")});
    QTest::qWait(50);
    QCOMPARE(errors.hataRaporlari().size(), 1); // shown once
}

void TestCallPattern::asyncWorkIsNotQueuedBehindStuckCalls()
{
    // As many works as the machine has processors hang (a silent server); one more, a tab
    // the user opens meanwhile, still runs at once.
    struct Shared {
        std::atomic<bool> release = false;
        std::atomic<int> running = 0;
        int stuckDone = 0;
        bool freshDone = false;
    };
    auto shared = std::make_shared<Shared>(); // outlives the test if it stops early
    const int stuck = std::max(2, QThread::idealThreadCount());
    for (int i = 0; i < stuck; ++i)
        Async([shared] {
            ++shared->running;
            while (!shared->release)
                QThread::msleep(2);
        })->Await([shared] { ++shared->stuckDone; });
    const bool allStarted = QTest::qWaitFor([&] { return shared->running == stuck; }, 5000);
    Async([] {})->Await([shared] { shared->freshDone = true; });
    const bool ranWhileOthersHung = QTest::qWaitFor([&] { return shared->freshDone; }, 2000);
    shared->release = true;
    QVERIFY(allStarted);
    QVERIFY(ranWhileOthersHung);
    QTRY_COMPARE(shared->stuckDone, stuck);
}

void TestCallPattern::synchronizeRunsOnTheUiThreadAndWaits()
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

void TestCallPattern::queueGoesOnAtOnceAndKeepsTheOrder()
{
    QList<int> ran;
    QList<bool> onUiThread;
    std::atomic<bool> queued{false};
    bool done = false;
    Async([&] {
        for (int i = 0; i < 50; ++i)
            Queue([&, i] {
                ran.append(i);
                onUiThread.append(QThread::currentThread() == qApp->thread());
            });
        queued = true;
    })->Await([&done] { done = true; });
    // The user-interface thread runs no events meanwhile: a hand-over that waited for it would
    // never come back.
    QElapsedTimer clock;
    clock.start();
    while (!queued && clock.elapsed() < 5000)
        QThread::msleep(1);
    QVERIFY(queued);
    QVERIFY(ran.isEmpty());
    QTRY_VERIFY(done);
    QList<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.append(i);
    QCOMPARE(ran, expected);
    QVERIFY(!onUiThread.contains(false));
}

void TestCallPattern::programEndsWhileAWorkWaitsForAHandOver()
{
    // A window's start-up task still running when the program ends used to hang the program
    // for ever: the end waited for the work, the work for a thread that runs no event any more.
    QProcess program;
    program.start(QStringLiteral(SYNCHRONIZE_AT_EXIT), {});
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestCallPattern::asyncCompletionGetsTheFailureAsAValue()
{
    MesajKaydi errors;
    CallOutcome seen;
    bool ran = false;
    Async([] {
        throw ProtocolError(QStringLiteral("DuyuruVer"), QStringLiteral("boş yanıt"));
    })->Await([&](const CallOutcome &outcome) {
        ran = true;
        seen = outcome;
    });
    QTRY_VERIFY(ran);
    QVERIFY(seen);
    QCOMPARE(seen->kind, FailureKind::Protocol);
    QVERIFY(seen->text.contains(QStringLiteral("DuyuruVer")));
    QTest::qWait(20);
    QVERIFY(errors.mesajlar().isEmpty()); // the completion decides what the user sees
}

void TestCallPattern::listPageFillsTheDataset()
{
    StubServer stub;
    stub.enqueue(kDuyuruAnswer);
    StubPage p(stub.settings());
    QSignalSpy busy(&p.page, &ListPage::busyChanged);
    QSignalSpy count(&p.page, &ListPage::countChanged);
    QSignalSpy loaded(&p.page, &ListPage::loaded);
    QVERIFY(p.page.reload());
    QVERIFY(p.page.isLoading());
    QVERIFY(!p.page.grid()->isEnabled());
    QVERIFY(p.page.busyIndicator()->isVisibleTo(&p.page));
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(!p.page.isLoading());
    QVERIFY(p.page.grid()->isEnabled());
    QVERIFY(!p.page.busyIndicator()->isVisibleTo(&p.page));
    QCOMPARE(busy.size(), 2);
    QCOMPARE(count.at(0).at(0).toInt(), 2);
    QCOMPARE(p.page.caption(), QStringLiteral("2=Duyurular"));
    QCOMPARE(p.page.dataset()->text(0, 0), QStringLiteral("Yeni ürünler"));
    QCOMPARE(p.page.grid()->displayRowCount(), 2);
    QVERIFY(!p.context.bagc().Connected()); // the main connection itself was never opened
    QCOMPARE(stub.calls().size(), 1);
}

void TestCallPattern::listPageIgnoresASecondTrigger()
{
    StubServer stub;
    std::atomic<bool> release = false;
    stub.setHandler([&](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["x"]})"};
        while (!release)
            QThread::msleep(5);
        return StubReply{200, kDuyuruAnswer};
    });
    StubPage p(stub.settings());
    QSignalSpy busy(&p.page, &ListPage::busyChanged);
    QVERIFY(p.page.reload());
    QVERIFY(!p.page.reload()); // ignored while the first runs
    release = true;
    QTRY_VERIFY(!p.page.isLoading());
    QCOMPARE(busy.size(), 2);
    QCOMPARE(stub.calls().size(), 1);
    QVERIFY(p.page.reload()); // and possible again afterwards
    QTRY_VERIFY(!p.page.isLoading());
    QCOMPARE(stub.calls().size(), 2);
}

void TestCallPattern::listPageUnreachableServer()
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = closedPort();
    StubPage p(s);
    p.page.dataset()->setFields({FieldDef{QStringLiteral("ESKI"), FieldType::Integer}});
    p.page.dataset()->appendRow();
    QSignalSpy failed(&p.page, &ListPage::loadFailed);
    QString stateAtDialog;
    MesajKaydi messages;
    messages.gosterilince = [&](const GosterilenMesaj &) {
        stateAtDialog = QStringLiteral("enabled=%1 busyHidden=%2")
                            .arg(p.page.grid()->isEnabled())
                            .arg(p.page.busyIndicator()->isHidden());
    };
    QVERIFY(p.page.reload());
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).value<CallFailure>().kind, FailureKind::Unreachable);
    QCOMPARE(messages.mesajlar().size(), 1);
    QCOMPARE(messages.sonMesaj().metin, kBaglantiKurulamiyor);
    QCOMPARE(stateAtDialog, QStringLiteral("enabled=1 busyHidden=1"));
    QCOMPARE(p.page.dataset()->RecordCount(), 1); // the tab keeps what it had
    QCOMPARE(p.page.dataset()->field(0).name, QStringLiteral("ESKI"));
}

void TestCallPattern::listPageCallErrorIsReportedOnceAfterReEnabling()
{
    StubServer stub;
    stub.enqueue(StubReply{500, R"({"error":"Duyuru tablosu kilitli"})"});
    StubPage p(stub.settings());
    QSignalSpy failed(&p.page, &ListPage::loadFailed);
    QStringList stateAtReport;
    MesajKaydi errors;
    errors.gosterilince = [&](const GosterilenMesaj &) {
        stateAtReport << QStringLiteral("enabled=%1 busyHidden=%2")
                             .arg(p.page.grid()->isEnabled())
                             .arg(p.page.busyIndicator()->isHidden());
    };
    QVERIFY(p.page.reload());
    QTRY_COMPARE(errors.hataRaporlari().size(), 1);
    QCOMPARE(errors.hataRaporlari().at(0), QStringLiteral("Duyuru tablosu kilitli"));
    QCOMPARE(stateAtReport, QStringList{QStringLiteral("enabled=1 busyHidden=1")});
    QCOMPARE(failed.size(), 1);
    const auto failure = failed.at(0).at(0).value<CallFailure>();
    QCOMPARE(failure.kind, FailureKind::Server);
    QCOMPARE(failure.text, QStringLiteral("Duyuru tablosu kilitli"));
    QTest::qWait(600);
    QCOMPARE(errors.mesajlar().size(), 1); // no second, connection message
}

void TestCallPattern::listPageDroppedWithItsLoadRunning()
{
    StubServer stub;
    std::atomic<bool> release = false;
    stub.setHandler([&](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["x"]})"};
        while (!release)
            QThread::msleep(5);
        return StubReply{200, kDuyuruAnswer};
    });
    MesajKaydi errors;
    {
        StubPage p(stub.settings());
        QVERIFY(p.page.reload());
    } // the window closes while its list loads
    release = true;
    QTRY_COMPARE(stub.calls().size(), 1);
    QTest::qWait(100); // the completion finds nothing to fill, and says nothing
    QVERIFY(errors.mesajlar().isEmpty());
}

// A window that listens to its page's grid is taken down before the page: the page's children
// then go one by one, the dataset before the grid. The emptied grid must not report a new row to
// the half-destroyed window.
void TestCallPattern::listPageTakenDownTellsItsOwnerNothing()
{
    struct Owner : QWidget {
        Owner(bool *gone, bool *heardLate) : gone(gone)
        {
            auto *page = new ListPage(QStringLiteral("Liste"), this);
            page->grid()->setColumns(
                {GridColumn::field(QStringLiteral("NO"), QStringLiteral("No"), 1)});
            page->dataset()->setFields({FieldDef{QStringLiteral("NO"), FieldType::Integer}});
            page->dataset()->appendRow();
            page->dataset()->appendRow();
            connect(page->grid(), &DataGrid::focusedRowChanged, this,
                    [gone, heardLate](int) { *heardLate = *heardLate || *gone; });
        }
        ~Owner() override { *gone = true; }
        bool *gone;
    };
    bool gone = false;
    bool heardLate = false;
    {
        Owner owner(&gone, &heardLate);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    QVERIFY(gone);
    QVERIFY(!heardLate);
}

void TestCallPattern::listPageLoadsNowOnAWindowConnection()
{
    StubServer stub;
    stub.enqueue(kDuyuruAnswer);
    stub.enqueue(StubReply{500, R"({"error":"Sipariş bulunamadı"})"});
    RemoteConnection windowConnection(stub.settings());
    ListPage page(QStringLiteral("Sipariş Ayrıntısı"));
    MesajKaydi errors;
    const auto fetch = [](TServerMethods1Client &c, const TSonucBilgisi &) {
        return c.DuyuruVer();
    };
    QVERIFY(page.loadNow(windowConnection, BaglantiAcilisi::Duz, TSonucBilgisi::Create(), fetch));
    QCOMPARE(page.dataset()->RecordCount(), 2); // filled before it returns
    QVERIFY(!windowConnection.Connected());     // closed after the call
    QVERIFY(!page.loadNow(windowConnection, BaglantiAcilisi::Duz, TSonucBilgisi::Create(), fetch));
    QCOMPARE(errors.hataRaporlari(), QStringList{QStringLiteral("Sipariş bulunamadı")});
    QCOMPARE(page.dataset()->RecordCount(), 2); // a failed call keeps what was shown
    QVERIFY(page.grid()->isEnabled());
    QVERIFY(!windowConnection.Connected());
}

void TestCallPattern::foregroundChangeWithoutAnswerSaysItMayHaveBeenDone()
{
    // The server carries the order out, but answers after the client stopped waiting.
    StubServer stub;
    stub.setHandler([](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["x"]})"};
        QThread::msleep(800);
        return StubReply{200, R"({"result":[true]})"};
    });
    ConnectionSettings settings = stub.settings();
    settings.CommunicationTimeout = 200;
    RemoteConnection bagc(settings);
    MesajKaydi messages;
    const CallOutcome outcome =
        foregroundCall(bagc, BaglantiAcilisi::Tekrarli, [](TServerMethods1Client &c) {
            c.SiparisKaydet(KopyaVer(TSonucBilgisi::Create()), 1, 1, 1, QString(), 0, 1);
        });
    QVERIFY(outcome);
    QCOMPARE(outcome->kind, FailureKind::Timeout);
    QCOMPARE(messages.mesajlar().size(), 1);
    QCOMPARE(messages.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QCOMPARE(messages.sonMesaj().metin, kYanitGelmedi);
    QTest::qWait(900);
    QCOMPARE(stub.calls().size(), 1); // told, and sent once: never again by itself
}

// The dealer account changes while a load runs: its answer (the rows of the account before) is
// dropped unseen, the page is usable again and tells nobody of a load. The rows of the account
// before are emptied at the change. A list that is the same for every account is kept.
void TestCallPattern::listPageDropsTheAnswerForTheAccountBefore_data()
{
    QTest::addColumn<bool>("hesabaBagli");
    QTest::newRow("a list of the account") << true;
    QTest::newRow("a list of every account") << false;
}

void TestCallPattern::listPageDropsTheAnswerForTheAccountBefore()
{
    QFETCH(bool, hesabaBagli);
    StubServer stub;
    std::atomic<bool> release = true;
    stub.setHandler([&](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["x"]})"};
        while (!release)
            QThread::msleep(5);
        return StubReply{200, kDuyuruAnswer};
    });
    // A page whose list is neither emptied nor dropped says so before it loads.
    struct Sayfa : ListPage {
        explicit Sayfa(SessionContext &context) : ListPage(QStringLiteral("Duyurular"), context) {}
        using ListPage::setHesabaBagli;
    };
    SessionContext context{ProgramSettings{}};
    context.bagc().Params = stub.settings();
    Sayfa page(context);
    page.setHesabaBagli(hesabaBagli);
    page.setFetch([](TServerMethods1Client &c, const TSonucBilgisi &) { return c.DuyuruVer(); });
    TSonucBilgisi r = context.snapshot();
    r.CARINO = 1;
    context.setRecord(r);
    QSignalSpy loaded(&page, &ListPage::loaded);
    QVERIFY(page.reload());
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(page.dataset()->RecordCount(), 2);

    release = false;
    QVERIFY(page.reload());
    r.CARINO = 2;
    context.setRecord(r);
    QCOMPARE(page.dataset()->RecordCount(), hesabaBagli ? 0 : 2);
    QSignalSpy failed(&page, &ListPage::loadFailed);
    MesajKaydi errors;
    release = true;
    QTRY_VERIFY(!page.isLoading());
    QCOMPARE(loaded.size(), hesabaBagli ? 1 : 2);
    QCOMPARE(failed.size(), 0);
    QVERIFY(errors.mesajlar().isEmpty());
    QCOMPARE(page.dataset()->RecordCount(), hesabaBagli ? 0 : 2);
    QVERIFY(page.grid()->isEnabled());
    QVERIFY(!page.busyIndicator()->isVisibleTo(&page));
    // A load started for the account chosen now is taken.
    QVERIFY(page.reload());
    QTRY_COMPARE(loaded.size(), hesabaBagli ? 2 : 3);
    QCOMPARE(page.dataset()->RecordCount(), 2);
}

void TestCallPattern::sessionContextCopiesAndAccountChange()
{
    SessionContext context{ProgramSettings{}};
    QSignalSpy record(&context, &SessionContext::recordChanged);
    QSignalSpy account(&context, &SessionContext::accountChanged);
    TSonucBilgisi r = TSonucBilgisi::Create();
    r.ADI = QStringLiteral("SATICI");
    r.CARINO = 0;
    context.setRecord(r);
    QCOMPARE(record.size(), 1);
    QCOMPARE(account.size(), 0); // still no account
    TSonucBilgisi copy = context.snapshot();
    copy.CARINO = 17;
    QCOMPARE(context.sbilgi().CARINO, 0); // a copy is a copy
    context.setRecord(copy);
    QCOMPARE(account.size(), 1);
    QCOMPARE(context.sbilgi().CARINO, 17);
    copy.CariAdi = QStringLiteral("ÖZTÜRK OTO");
    context.setRecord(copy); // the same account, another detail
    QCOMPARE(record.size(), 3);
    QCOMPARE(account.size(), 1);
    // Clones carry the settings, never an open state.
    context.bagc().Params.HostName = QStringLiteral("sunucu.local");
    const std::unique_ptr<RemoteConnection> clone = context.clone();
    QCOMPARE(clone->Params.HostName, QStringLiteral("sunucu.local"));
    QVERIFY(!clone->Connected());
}

DORAVA_TEST_MAIN(TestCallPattern)
#include "test_callpattern.moc"
