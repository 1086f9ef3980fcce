// The message dialog: captions, Turkish buttons, the focused default, sounds and results.
#include "session/settings.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/errorreport.h"
#include "ui/mesajgoster.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

using namespace dorava;
using namespace dorava::test;

// QList<MesajDugmesi> must be a registered metatype before it can serve as a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(QList<MesajDugmesi>)

class TestMesajGoster : public QObject {
    Q_OBJECT
private slots:
    void dialog_data();
    void dialog();
    void everyButtonCaptionAndResult_data();
    void everyButtonCaptionAndResult();
    void seamTakesEveryBoxInsteadOfItsDialog();
    void unknownTypeKeepsCaptionAndIsSilent();
    void markupIsShownAsWritten();
    void fontSizeFollowsSetting_data();
    void fontSizeFollowsSetting();
    void readByAScreenReader_data();
    void readByAScreenReader();
};

// Each row gives a type, the buttons offered and the requested default. It then gives what the
// user should see: the caption, the button holding focus, the result of pressing Enter and the one
// system sound played.
void TestMesajGoster::dialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<MesajDugmesi>>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("enterResult");
    QTest::addColumn<int>("sound");

    using B = QList<MesajDugmesi>;
    QTest::newRow("question, No focused")
        << int(mtConfirmation) << B{mbYes, mbNo} << int(mbNo) << "Soru"
        << "Hayır" << int(mrNo) << int(SystemSound::Question);
    QTest::newRow("question, Yes focused")
        << int(mtConfirmation) << B{mbYes, mbNo} << int(mbYes) << "Soru"
        << "Evet" << int(mrYes) << int(SystemSound::Question);
    QTest::newRow("error, OK") << int(mtError) << B{mbOK} << int(mbOK) << "Hata"
                               << "Tamam" << int(mrOk) << int(SystemSound::Error);
    QTest::newRow("warning, OK") << int(mtWarning) << B{mbOK} << int(mbOK) << "Uyarı"
                                 << "Tamam" << int(mrOk) << int(SystemSound::Warning);
    QTest::newRow("information, OK") << int(mtInformation) << B{mbOK} << int(mbOK) << "Bilgi"
                                     << "Tamam" << int(mrOk) << int(SystemSound::Information);
    // A default that is not offered changes nothing: the only button still answers Enter.
    QTest::newRow("default not offered") << int(mtInformation) << B{mbOK} << int(mbYes) << "Bilgi"
                                         << "Tamam" << int(mrOk) << int(SystemSound::Information);
}

// Each row is shown twice, first as a real dialog answered by Enter and then through the
// MesajKaydi seam. The single RecordingPlatform spans both, so its sound list grows from one entry
// to two.
void TestMesajGoster::dialog()
{
    QFETCH(int, type);
    QFETCH(QList<MesajDugmesi>, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QString, caption);
    QFETCH(QString, focused);
    QFETCH(int, enterResult);
    QFETCH(int, sound);

    RecordingPlatform platform;
    // ModalAnswer presses Enter on the dialog once it opens, so the modal MesajGoster call can
    // return here.
    ModalAnswer answer([](QWidget *dialog) { pressEnter(dialog); });
    const int result =
        MesajGoster(QStringLiteral("Sepetteki satır silinsin mi?"), type, buttons, defaultButton);
    QVERIFY(answer.wasAnswered());
    QCOMPARE(answer.caption(), caption);
    QCOMPARE(answer.text(), QStringLiteral("Sepetteki satır silinsin mi?"));
    // Ampersands are removed because a button caption may carry a mnemonic marker, so "&Evet"
    // still compares equal to "Evet".
    QCOMPARE(answer.focusedButton().remove(QLatin1Char('&')), focused);
    QCOMPARE(result, enterResult);
    QCOMPARE(platform.sounds, QList<SystemSound>{SystemSound(sound)});

    // The test seam is told what the dialog shows, and its default answer is the dialog's.
    MesajKaydi kayit;
    QCOMPARE(
        MesajGoster(QStringLiteral("Sepetteki satır silinsin mi?"), type, buttons, defaultButton),
        enterResult);
    QCOMPARE(kayit.mesajlar().size(), 1);
    QCOMPARE(kayit.sonMesaj().baslik, caption);
    QCOMPARE(kayit.sonMesaj().metin, QStringLiteral("Sepetteki satır silinsin mi?"));
    QVERIFY(kayit.sonMesaj().dugmeler == buttons);
    QCOMPARE(platform.sounds.size(), 2); // the sound is heard all the same
}

// While the seam is in place no box of the message path opens: each is handed over as the box
// it would have been, and the caller gets the answer given. Without it the dialogs are back.
void TestMesajGoster::seamTakesEveryBoxInsteadOfItsDialog()
{
    // The platform is declared outside the inner scope, so it stays in place both while the seam
    // is active and after it is gone.
    RecordingPlatform platform;
    {
        MesajKaydi kayit;
        // This answer is expected never to fire: any dialog that did open would be answered by
        // Enter and show up through wasAnswered.
        ModalAnswer none([](QWidget *dialog) { pressEnter(dialog); }, 300);
        // The queued answer covers only the next message. The first call returns mrYes, and the
        // second falls back to its default mbNo, which gives mrNo.
        kayit.siradakiYanit(mrYes);
        QCOMPARE(MesajGoster(QStringLiteral("Silinsin mi?"), mtConfirmation, {mbYes, mbNo}, mbNo),
                 int(mrYes));
        QCOMPARE(MesajGoster(QStringLiteral("Silinsin mi?"), mtConfirmation, {mbYes, mbNo}, mbNo),
                 int(mrNo));
        // With true the box is captioned "Uyarı", with false it takes kProgramAdi, as the checks
        // on m[2] and m[3] below require.
        StandartMesaj(nullptr, QStringLiteral("Liste boş"), true);
        StandartMesaj(nullptr, QStringLiteral("Kaydedildi"), false);
        ReportError(QStringLiteral("Dosya yazılamadı"));
        // The wait gives any dialog that did open time to be answered, so the wasAnswered check
        // below can show that none opened.
        QTest::qWait(400);
        QVERIFY(!none.wasAnswered());

        using K = GosterilenMesaj::Kutu;
        const QList<GosterilenMesaj> &m = kayit.mesajlar();
        // The entries come in call order: two confirmations, two standard messages and then the
        // error report, so indexes 2 to 4 are the last three calls.
        QCOMPARE(m.size(), 5);
        QCOMPARE(m[2].kutu, K::StandartMesaj);
        QCOMPARE(m[2].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(m[3].baslik, kProgramAdi);
        QCOMPARE(m[4].kutu, K::HataRaporu);
        QCOMPARE(m[4].baslik, QStringLiteral("Hata"));
        QCOMPARE(kayit.hataRaporlari(), QStringList{QStringLiteral("Dosya yazılamadı")});
    }
    // With kayit destroyed the seam is gone, so a real dialog opens again. Pressing "Evet" returns
    // mrYes even though mbNo is the default.
    ModalAnswer answer([](QWidget *dialog) { pressButton(dialog, QStringLiteral("Evet")); });
    QCOMPARE(MesajGoster(QStringLiteral("Silinsin mi?"), mtConfirmation, {mbYes, mbNo}, mbNo),
             int(mrYes));
    QVERIFY(answer.wasAnswered());
}

// Each row pairs one button constant with its Turkish caption and the result it must return.
void TestMesajGoster::everyButtonCaptionAndResult_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << int(mbYes) << "Evet" << int(mrYes);
    QTest::newRow("No") << int(mbNo) << "Hayır" << int(mrNo);
    QTest::newRow("OK") << int(mbOK) << "Tamam" << int(mrOk);
    QTest::newRow("Cancel") << int(mbCancel) << "Vazgeç" << int(mrCancel);
    QTest::newRow("Abort") << int(mbAbort) << "İptal" << int(mrAbort);
    QTest::newRow("Retry") << int(mbRetry) << "Tekrar" << int(mrRetry);
    QTest::newRow("Ignore") << int(mbIgnore) << "Atla" << int(mrIgnore);
    QTest::newRow("NoToAll") << int(mbNoToAll) << "Tümüne Hayır" << int(mrNoToAll);
    QTest::newRow("YesToAll") << int(mbYesToAll) << "Tümüne Evet" << int(mrYesToAll);
}

void TestMesajGoster::everyButtonCaptionAndResult()
{
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(int, result);

    RecordingPlatform platform;
    // All the buttons at once: each keeps its own caption and answers with its own result.
    const QList<MesajDugmesi> all{mbYes,   mbNo,     mbOK,      mbCancel,  mbAbort,
                                  mbRetry, mbIgnore, mbNoToAll, mbYesToAll};
    QStringList captions;
    // The handler records every button's caption, then presses the row's caption. If pressing
    // fails, QVERIFY returns from the lambda early.
    ModalAnswer answer([&](QWidget *dialog) {
        for (auto *b : dialog->findChildren<QAbstractButton *>())
            captions << b->text();
        QVERIFY(pressButton(dialog, caption));
    });
    // The pressed button is also passed as the default, and the returned value must be that
    // button's own result.
    QCOMPARE(MesajGoster(QStringLiteral("?"), mtConfirmation, all, button), result);
    QVERIFY(captions.contains(caption));
}

void TestMesajGoster::unknownTypeKeepsCaptionAndIsSilent()
{
    RecordingPlatform platform;
    ModalAnswer answer([](QWidget *dialog) { pressButton(dialog, QStringLiteral("Tamam")); });
    // A type value outside the mt constants still yields a working OK dialog, but the test expects
    // neither the "Hata" caption nor any sound.
    QCOMPARE(MesajGoster(QStringLiteral("x"), 7, {mbOK}, mbOK), int(mrOk));
    QVERIFY(answer.caption() != QStringLiteral("Hata"));
    QVERIFY(platform.sounds.isEmpty());
}

// Messages carry the server's texts too: markup in them is shown as written, never rendered
// (a picture of a local file, a link), by the message dialog and by the error report alike.
void TestMesajGoster::markupIsShownAsWritten()
{
    // The text holds bold markup and an image tag that points at a local file, so rendering it
    // would be visible as a change in what is displayed.
    const QString metin = QStringLiteral("Sunucu: <b>hata</b> <img src=\"file:///etc/hostname\">");
    // The same check runs once through MesajGoster and once through ReportError.
    for (const bool rapor : {false, true}) {
        Qt::TextFormat bicim = Qt::AutoText;
        QString gorulen;
        ModalAnswer answer([&](QWidget *dialog) {
            // If the dialog is not a QMessageBox, bicim stays AutoText and the comparison below
            // fails.
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                bicim = box->textFormat();
                gorulen = box->text();
            }
            pressButton(dialog, QStringLiteral("Tamam"));
        });
        if (rapor)
            ReportError(metin);
        else
            MesajGoster(metin, mtError, {mbOK}, mbOK);
        QVERIFY(answer.wasAnswered());
        QCOMPARE(bicim, Qt::PlainText);
        QCOMPARE(gorulen, metin);
    }
}

// Kind 3 opens a plain QMessageBox that goes through none of the program's message functions, yet
// it must follow the setting as well.
void TestMesajGoster::fontSizeFollowsSetting_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("MesajGoster") << 0;
    QTest::newRow("standard warning") << 1;
    QTest::newRow("error report") << 2;
    QTest::newRow("the toolkit's own box") << 3;
}

void TestMesajGoster::fontSizeFollowsSetting()
{
    QFETCH(int, kind);
    RecordingPlatform platform;
    // The size is set before the box opens and reset to 0 straight after it closes, before any
    // check can fail and end the test. Otherwise 15 would carry over into later tests.
    setMesajFontuBoyutu(15);
    int size = 0;
    ModalAnswer answer([&](QWidget *dialog) {
        // The size of the text the user reads.
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            size = label->font().pointSize();
        pressEnter(dialog);
    });
    switch (kind) {
    case 0:
        MesajGoster(QStringLiteral("x"), mtInformation, {mbOK}, mbOK);
        break;
    case 1:
        StandartMesaj(nullptr, QStringLiteral("x"), true);
        break;
    case 2:
        ReportError(QStringLiteral("x"));
        break;
    case 3:
        QMessageBox::information(nullptr, QStringLiteral("Bilgi"), QStringLiteral("x"));
        break;
    }
    setMesajFontuBoyutu(0);
    QVERIFY(answer.wasAnswered());
    QCOMPARE(size, 15);
}

void TestMesajGoster::readByAScreenReader_data()
{
    // Kind 0 is a question with Yes as its default, kind 1 an error, kind 2 a StandartMesaj
    // warning and kind 3 an error report.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption"); // also what the picture is called
    QTest::addColumn<QString>("focused");
    QTest::newRow("question") << 0 << "Soru"
                              << "Evet";
    QTest::newRow("error") << 1 << "Hata"
                           << "Tamam";
    QTest::newRow("standard warning") << 2 << "Uyarı"
                                      << "Tamam";
    QTest::newRow("error report") << 3 << "Hata"
                                  << "Tamam";
}

void TestMesajGoster::readByAScreenReader()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, focused);
    RecordingPlatform platform;
    const QString message = QStringLiteral("Programdan Çıkmak İstiyor musunuz ?");
    QStringList unnamed, texts;
    QString name, picture, focusedName;
    ModalAnswer answer([&](QWidget *dialog) {
        // Whatever adsizKontroller returns must be empty; on failure the list is printed one entry
        // per line.
        unnamed = adsizKontroller(dialog);
        name = okunanAd(dialog);
        // Only visible labels count. The one carrying a pixmap is the icon, whose read name must
        // equal the caption, and all the others are collected as text.
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            if (!label->pixmap().isNull())
                picture = okunanAd(label);
            else
                texts << okunanAd(label);
        }
        // The focused widget's read name has to be the default button's caption, "Evet" for the
        // question and "Tamam" for the rest.
        if (QWidget *f = dialog->focusWidget())
            focusedName = okunanAd(f);
        pressEnter(dialog);
    });
    switch (kind) {
    case 0:
        MesajGoster(message, mtConfirmation, {mbYes, mbNo}, mbYes);
        break;
    case 1:
        MesajGoster(message, mtError, {mbOK}, mbOK);
        break;
    case 2:
        StandartMesaj(nullptr, message, true);
        break;
    case 3:
        ReportError(message);
        break;
    }
    QVERIFY(answer.wasAnswered());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    // The box is called by its caption and reads its message once, as its text.
    QCOMPARE(name, caption);
    // The message must appear among the visible text labels; on failure every collected text is
    // printed, joined by "|".
    QVERIFY2(texts.contains(message), qPrintable(texts.join(u'|')));
    QCOMPARE(picture, caption);
    QCOMPARE(focusedName, focused);
}

DORAVA_TEST_MAIN(TestMesajGoster)
#include "test_mesajgoster.moc"
