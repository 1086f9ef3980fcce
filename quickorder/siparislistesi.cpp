/*
 * Turns a dealer's part list, given as raw text or as sheet cells already split, into checked
 * lines of code and quantity. MetniBol splits text into lines and picks one separator for the
 * whole text: a tab, then a semicolon, then a comma that is not a decimal comma, and blanks when
 * there is none. It gives one row of cells per line. HucreleriCoz takes an optional header row to
 * place the code and quantity columns, reads each non-blank row with satiriOku, and folds later
 * rows with the same normalised code into the first. MiktarOku is the quantity rule for file cells
 * and for cells typed into the lists window alike.
 */
#include "quickorder/siparislistesi.h"

#include "quickorder/kodeslestir.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace dorava {

namespace {

// Splits one line at `ayirici`, honouring double quotes around a field.
QStringList alanlaraBol(const QString &satir, QChar ayirici)
{
    QStringList out;
    QString alan;
    bool tirnakta = false;
    bool tirnakliAlan = false;
    for (qsizetype i = 0; i < satir.size(); ++i) {
        const QChar c = satir.at(i);
        if (tirnakta) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is one literal quote.
                if (i + 1 < satir.size() && satir.at(i + 1) == u'"') {
                    alan += u'"';
                    ++i;
                } else {
                    tirnakta = false;
                }
            } else {
                alan += c;
            }
        } else if (c == u'"' && alan.trimmed().isEmpty()) {
            tirnakta = true;
            tirnakliAlan = true;
            alan.clear();
        } else if (c == ayirici) {
            // Quoted fields keep their inner blanks; unquoted ones are trimmed.
            out << (tirnakliAlan ? alan : alan.trimmed());
            alan.clear();
            tirnakliAlan = false;
        } else if (!(tirnakliAlan && !tirnakta)) {
            alan += c;
        }
    }
    out << (tirnakliAlan ? alan : alan.trimmed());
    return out;
}

// A number written after a blank at the end of a line: "ABC 2,5". Its comma is a decimal comma.
const QRegularExpression &ondalikVirgulluSon()
{
    static const QRegularExpression re(QStringLiteral("\\s[+-]?\\d+,\\d+\\s*$"));
    return re;
}

bool virgulAyiriciMi(const QStringList &satirlar)
{
    for (const QString &s : satirlar) {
        if (!s.contains(u','))
            continue;
        // A trailing decimal number is cut off first, so "ABC 2,5" leaves no comma and does not
        // count, while "ABC,2" does; one such line is enough.
        QString kalan = s;
        const QRegularExpressionMatch m = ondalikVirgulluSon().match(kalan);
        if (m.hasMatch())
            kalan.truncate(m.capturedStart());
        if (kalan.contains(u','))
            return true;
    }
    return false;
}

QStringList bosluklaBol(const QString &satir)
{
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    return satir.split(bosluk, Qt::SkipEmptyParts);
}

QString kucukHarf(const QString &s)
{
    // Folded the way codes are, so "ADET", "Adet" and "adet" are one word.
    return KodNormallestir(s).toLower();
}

// Words a header row uses for its columns (folded as kucukHarf folds them).
bool kodBasligi(const QString &hucre)
{
    static const QStringList kelimeler{
        QStringLiteral("kod"),        QStringLiteral("kodu"),        QStringLiteral("code"),
        QStringLiteral("barkod"),     QStringLiteral("barcode"),     QStringLiteral("parcano"),
        QStringLiteral("parcakodu"),  QStringLiteral("parca"),       QStringLiteral("partno"),
        QStringLiteral("partnumber"), QStringLiteral("part"),        QStringLiteral("oem"),
        QStringLiteral("oemno"),      QStringLiteral("stokkodu"),    QStringLiteral("stokkod"),
        QStringLiteral("urunkodu"),   QStringLiteral("malzemekodu"), QStringLiteral("referans"),
        QStringLiteral("sku"),
    };
    return kelimeler.contains(kucukHarf(hucre));
}

bool miktarBasligi(const QString &hucre)
{
    static const QStringList kelimeler{
        QStringLiteral("miktar"), QStringLiteral("miktari"),      QStringLiteral("adet"),
        QStringLiteral("adedi"),  QStringLiteral("qty"),          QStringLiteral("quantity"),
        QStringLiteral("sayi"),   QStringLiteral("siparisadedi"), QStringLiteral("siparismiktari"),
    };
    return kelimeler.contains(kucukHarf(hucre));
}

bool bosSatir(const QVariantList &satir)
{
    for (const QVariant &v : satir) {
        if (!HucreMetni(v).isEmpty())
            return false;
    }
    return true;
}

// The lines of a text, whatever its line ends, without a byte-order mark.
QStringList satirlaraAyir(const QString &metin)
{
    QString duz = metin;
    if (duz.startsWith(QChar(0xFEFF)))
        duz.remove(0, 1);
    // CRLF is replaced first, then a lone CR, so a Windows line end gives one break, not two.
    duz.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    duz.replace(u'\r', u'\n');
    return duz.split(u'\n');
}

// The one separator of the whole text; none when its cells are separated by blanks.
QChar ayiriciBul(const QStringList &satirlar)
{
    bool sekme = false, noktaliVirgul = false;
    for (const QString &s : satirlar) {
        sekme = sekme || s.contains(u'\t');
        noktaliVirgul = noktaliVirgul || s.contains(u';');
    }
    // A tab anywhere in the text wins, then a semicolon anywhere, then a comma as virgulAyiriciMi
    // judges it; the null QChar returned otherwise means split on blanks.
    if (sekme)
        return u'\t';
    if (noktaliVirgul)
        return u';';
    if (virgulAyiriciMi(satirlar))
        return u',';
    return {};
}

// Blanks: the last token is the quantity when it reads as a number; the rest is the code, which
// may have blanks of its own ("04152 YZZA1 2").
QVariantList bosluklaHucrelereBol(const QString &satir)
{
    QVariantList hucreler;
    const QStringList parcalar = bosluklaBol(satir);
    double m = 0;
    QString h;
    // "04152 YZZA1 2" gives "04152 YZZA1" and "2"; "ABC DEF" gives one cell, whose quantity is
    // later taken as 1.
    if (parcalar.size() >= 2 && MiktarOku(parcalar.last(), &m, &h)) {
        hucreler << parcalar.mid(0, parcalar.size() - 1).join(u' ') << parcalar.last();
    } else if (parcalar.size() >= 2) {
        // Not a quantity, but meant as one ("ABC -2", "ABC 2,5x"): kept for its message.
        static const QRegularExpression sayiyaBenzer(QStringLiteral("^[+-]?[\\d.,]+\\S*$"));
        // A header word as the last token is split off too, so a blank-separated "Kod Adet" still
        // gives basliktakiSutunlar two cells.
        if (sayiyaBenzer.match(parcalar.last()).hasMatch() || miktarBasligi(parcalar.last()))
            hucreler << parcalar.mid(0, parcalar.size() - 1).join(u' ') << parcalar.last();
        else
            hucreler << parcalar.join(u' ');
    } else {
        for (const QString &p : parcalar)
            hucreler << p;
    }
    return hucreler;
}

// "ABC,2,5" in a comma list whose other rows have two cells: a decimal comma that slipped
// through unquoted. Joined, it is refused as fractional instead of read as 2.
void ondalikVirgulleriBirlestir(QList<QVariantList> &satirlar)
{
    // The most common cell count among non-blank rows is taken as the expected width; with a tie,
    // the count the hash iteration meets first wins.
    QHash<int, int> sayac;
    for (const QVariantList &h : satirlar) {
        if (!bosSatir(h))
            sayac[int(h.size())]++;
    }
    int enSik = 0, enSikSayi = 0;
    for (auto it = sayac.cbegin(); it != sayac.cend(); ++it) {
        if (it.value() > enSikSayi) {
            enSik = it.key();
            enSikSayi = it.value();
        }
    }
    static const QRegularExpression rakam(QStringLiteral("^\\d+$"));
    for (QVariantList &h : satirlar) {
        // Only rows one cell wider than that, with at least three cells and plain digits in the
        // last two, are joined: ["ABC","2","5"] in a two-column list becomes ["ABC","2,5"], which
        // MiktarOku then refuses as not whole.
        if (h.size() == enSik + 1 && h.size() >= 3 &&
            rakam.match(h.at(h.size() - 2).toString()).hasMatch() &&
            rakam.match(h.last().toString()).hasMatch()) {
            const QString birlesik = h.at(h.size() - 2).toString() + u',' + h.last().toString();
            h.removeLast();
            h.last() = birlesik;
        }
    }
}

int bosOlmayanSatirSayisi(const QList<QVariantList> &satirlar)
{
    int dolu = 0;
    for (const QVariantList &s : satirlar) {
        if (!bosSatir(s))
            ++dolu;
    }
    return dolu;
}

// Where the code and the quantity are; without a header the first two cells.
struct Sutunlar {
    int kod = 0;
    int miktar = 1;
};

// The columns a header row names; nothing when the row names none (it is data).
std::optional<Sutunlar> basliktakiSutunlar(const QVariantList &baslik)
{
    int k = -1, m = -1;
    for (int i = 0; i < baslik.size(); ++i) {
        const QString h = HucreMetni(baslik.at(i));
        // The first cell matching a code word sets the code column, and the first matching a
        // quantity word sets the quantity column; a cell taken as code is not tried as a quantity.
        if (k < 0 && kodBasligi(h))
            k = i;
        else if (m < 0 && miktarBasligi(h))
            m = i;
    }
    if (k < 0 && m < 0)
        return std::nullopt;
    Sutunlar sutunlar;
    // A missing side is placed from the other: a code alone at 2 puts the quantity at 3; a
    // quantity alone at 0 puts the code at 1, and at any other column it puts the code at 0.
    sutunlar.kod = k >= 0 ? k : (m == 0 ? 1 : 0);
    sutunlar.miktar = m >= 0 ? m : sutunlar.kod + 1;
    return sutunlar;
}

// One row's code and quantity, checked; `hata` says what is wrong with them.
ListeSatiri satiriOku(const QVariantList &s, int satirNo, Sutunlar sutunlar)
{
    ListeSatiri satir;
    satir.satirNo = satirNo;
    // Cells past the row's end read as empty, so a short row gives "Kod yok" or the default
    // quantity.
    satir.kod = sutunlar.kod < s.size() ? HucreMetni(s.at(sutunlar.kod)) : QString();
    const QVariant miktarHucresi = sutunlar.miktar < s.size() ? s.at(sutunlar.miktar) : QVariant();
    const QString normal = KodNormallestir(satir.kod);
    // Only the first code fault is recorded. The maximum is checked on the code as written, the
    // minimum on the normalised code.
    if (satir.kod.isEmpty() || normal.isEmpty()) {
        satir.hata = QStringLiteral("Kod yok");
    } else if (satir.kod.size() > kEnFazlaKodUzunlugu) {
        satir.hata = QStringLiteral("Kod çok uzun (%1 karakter, en çok %2)")
                         .arg(satir.kod.size())
                         .arg(kEnFazlaKodUzunlugu);
        // The code kept for display is cut to the limit and marked with an ellipsis.
        satir.kod = satir.kod.left(kEnFazlaKodUzunlugu) + QStringLiteral("…");
    } else if (normal.size() < kEnAzKodUzunlugu) {
        satir.hata = QStringLiteral("Kod çok kısa (en az %1 karakter)").arg(kEnAzKodUzunlugu);
    }
    // An empty quantity cell means 1; a quantity fault is recorded only when the code had none.
    if (HucreMetni(miktarHucresi).isEmpty()) {
        satir.miktar = 1;
    } else {
        QString miktarHatasi;
        if (!MiktarOku(miktarHucresi, &satir.miktar, &miktarHatasi) && satir.hata.isEmpty())
            satir.hata = miktarHatasi;
    }
    return satir;
}

// A later line with the same code: its quantity goes into the first line, which says so.
void ayniKoduEkle(ListeSatiri &ilkSatir, const ListeSatiri &satir)
{
    // Each quantity passed on its own; only the sum is checked against kEnFazlaMiktar, and it is
    // stored even when too large, with the fault set.
    const double toplam = ilkSatir.miktar + satir.miktar;
    ilkSatir.birlesen << satir.satirNo;
    QStringList nolar;
    for (int n : ilkSatir.birlesen)
        nolar << QString::number(n);
    if (toplam > kEnFazlaMiktar) {
        ilkSatir.hata = QStringLiteral("Miktarlar birleşince %1 oluyor, en çok %2 olabilir")
                            .arg(toplam)
                            .arg(SayiMetni(kEnFazlaMiktar));
    }
    ilkSatir.miktar = toplam;
    // Rewritten on each merge, listing every merged row: a code on rows 2, 5 and 9 leaves row 2
    // noting "5, 9".
    ilkSatir.not_ = QStringLiteral("Aynı kod %1. satırda da var: miktarlar toplandı")
                        .arg(nolar.join(QStringLiteral(", ")));
}

} // namespace

bool MiktarOku(const QVariant &hucre, double *miktar, QString *hata)
{
    // Numbers from a sheet are taken as they are. Text is trimmed and its inner spaces removed, so
    // "1 000" reads as 1000. hata is written on failure and miktar only on success; both must
    // point to storage.
    double d = 0;
    if (hucre.typeId() == QMetaType::Double || hucre.typeId() == QMetaType::Int ||
        hucre.typeId() == QMetaType::LongLong) {
        d = hucre.toDouble();
    } else {
        QString t = hucre.toString().trimmed();
        t.remove(u' ');
        if (t.isEmpty()) {
            *hata = QStringLiteral("Miktar yok");
            return false;
        }
        // Grouping is tried before the decimal form, so "1.000" is a thousand while "1.00" and
        // "1,5" are decimals, and "1,5" is then refused as not whole.
        static const QRegularExpression sayi(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
        static const QRegularExpression binlik(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        if (binlik.match(t).hasMatch()) {
            // Turkish digit grouping: "1.000" is a thousand.
            t.remove(u'.');
        } else if (!sayi.match(t).hasMatch()) {
            *hata = QStringLiteral("Miktar sayı değil: \"%1\"").arg(t.left(20));
            return false;
        }
        t.replace(u',', u'.');
        bool ok = false;
        d = t.toDouble(&ok);
        if (!ok) {
            *hata = QStringLiteral("Miktar sayı değil: \"%1\"").arg(t.left(20));
            return false;
        }
    }
    // The checks run in this order, so -0.5 reports a negative, not a fraction.
    if (!std::isfinite(d)) {
        *hata = QStringLiteral("Miktar sayı değil");
        return false;
    }
    if (d < 0) {
        *hata = QStringLiteral("Miktar eksi olamaz");
        return false;
    }
    if (d == 0) {
        *hata = QStringLiteral("Miktar sıfır");
        return false;
    }
    if (d != std::floor(d)) {
        *hata = QStringLiteral("Miktar tam sayı olmalı");
        return false;
    }
    if (d > kEnFazlaMiktar) {
        *hata = QStringLiteral("Miktar en çok %1 olabilir").arg(SayiMetni(kEnFazlaMiktar));
        return false;
    }
    *miktar = d;
    return true;
}

QList<QVariantList> MetniBol(const QString &metin)
{
    const QStringList satirlar = satirlaraAyir(metin);
    const QChar ayirici = ayiriciBul(satirlar);
    QList<QVariantList> out;
    // Every line, blank ones included, becomes a row, so a row's index plus one is its line number
    // in the text.
    out.reserve(satirlar.size());
    for (const QString &s : satirlar) {
        QVariantList hucreler;
        if (!ayirici.isNull()) {
            for (const QString &a : alanlaraBol(s, ayirici))
                hucreler << a;
        } else {
            hucreler = bosluklaHucrelereBol(s);
        }
        out << hucreler;
    }
    // The decimal-comma repair applies only when commas separate the cells.
    if (ayirici == u',')
        ondalikVirgulleriBirlestir(out);
    return out;
}

// Counts lines holding any non-blank character. Each CR or LF ends a line and empty lines add
// nothing, so "a\r\n\r\nb" counts 2.
int DoluSatirSayisi(QStringView metin)
{
    int n = 0;
    bool dolu = false;
    for (QChar c : metin) {
        if (c == u'\n' || c == u'\r') {
            n += dolu ? 1 : 0;
            dolu = false;
        } else if (!c.isSpace()) {
            dolu = true;
        }
    }
    return n + (dolu ? 1 : 0);
}

ListeSonucu MetniCoz(const QString &metin)
{
    // One header line besides the data lines.
    const int n = DoluSatirSayisi(metin);
    // Counted on the raw text before any splitting, with room for one header line, so an oversized
    // text is refused without building its cells; HucreleriCoz checks the exact data count later.
    if (n > kEnFazlaListeSatiri + 1) {
        ListeSonucu sonuc;
        sonuc.hata = QStringLiteral("Liste çok uzun: %1 satır var, en çok %2 satır okunur.")
                         .arg(SayiMetni(n), SayiMetni(kEnFazlaListeSatiri));
        return sonuc;
    }
    return HucreleriCoz(MetniBol(metin));
}

ListeSonucu HucreleriCoz(const QList<QVariantList> &satirlar)
{
    ListeSonucu sonuc;
    Sutunlar sutunlar;
    int ilk = 0;
    // Leading blank rows are skipped, so the header candidate is the first non-blank row.
    while (ilk < satirlar.size() && bosSatir(satirlar.at(ilk)))
        ++ilk;
    const std::optional<Sutunlar> baslik =
        ilk < satirlar.size() ? basliktakiSutunlar(satirlar.at(ilk)) : std::nullopt;
    if (baslik) {
        sonuc.baslikAtlandi = true;
        sutunlar = *baslik;
        ++ilk;
    } else {
        // Without a header, reading starts at row 0 with the default columns 0 and 1; the loop
        // skips blank rows.
        ilk = 0;
    }
    // The header row does not count against kEnFazlaListeSatiri.
    const int veriSatiri = bosOlmayanSatirSayisi(satirlar) - (sonuc.baslikAtlandi ? 1 : 0);
    if (veriSatiri > kEnFazlaListeSatiri) {
        sonuc.hata = QStringLiteral("Liste çok uzun: %1 satır var, en çok %2 satır okunur.")
                         .arg(SayiMetni(veriSatiri), SayiMetni(kEnFazlaListeSatiri));
        return sonuc;
    }

    QHash<QString, int> kodSirasi; // normalised code -> index in sonuc.satirlar
    for (int r = ilk; r < satirlar.size(); ++r) {
        const QVariantList &s = satirlar.at(r);
        if (bosSatir(s))
            continue;
        const ListeSatiri satir = satiriOku(s, r + 1, sutunlar);
        // Rows with a fault are kept with their message, and they are never merged or used as the
        // first row for a code.
        if (!satir.hata.isEmpty()) {
            sonuc.satirlar << satir;
            continue;
        }
        const QString normal = KodNormallestir(satir.kod);
        const auto onceki = kodSirasi.constFind(normal);
        // Codes equal after KodNormallestir merge into the first faultless row that had that code.
        if (onceki != kodSirasi.cend()) {
            ayniKoduEkle(sonuc.satirlar[*onceki], satir);
            continue;
        }
        kodSirasi.insert(normal, int(sonuc.satirlar.size()));
        sonuc.satirlar << satir;
    }
    return sonuc;
}

QString HucreMetni(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A code kept as a number in a sheet (a barcode) reads as its digits.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString().trimmed();
}

QString SayiMetni(qint64 n)
{
    QString s = QString::number(n);
    // A dot goes every three digits from the right, never right after a leading minus: 1234567
    // gives "1.234.567", -1234 gives "-1.234", and -123 stays as it is.
    for (qsizetype i = s.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        s.insert(i, u'.');
    return s;
}

} // namespace dorava
