/*
 * Draws the account summary on one A4 PDF page and saves it through QSaveFile. hesapOzetiPdfYaz
 * opens the file, makes one page unit one point, and hands a QPainter to sayfayiCiz. sayfayiCiz
 * lays the page out from top to bottom with a Sayfa cursor: the header lines, the bars from
 * cubuklariCiz, one row per band, the totals, then the overdue documents from belgeleriYaz. Every
 * failure returns a Turkish message that names the file.
 */
#include "account/hesapozetipdf.h"

#include "account/hesapozetidisa.h"

#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace dorava {

namespace {

// The page is drawn in points (1/72 inch) on A4: 595 × 842, with 40 points of margin.
constexpr double kGenislik = 515;

QFont yazi(double boy, bool kalin = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(boy);
    f.setBold(kalin);
    return f;
}

// A downward write cursor: each call draws at the current height m_y and then moves it down, so
// the order of the calls is the order on the page. Height 0 is the top of the area inside the
// margins.
class Sayfa {
public:
    explicit Sayfa(QPainter &p) : m_p(p) {}

    void satir(const QString &metin, double boy = 10, bool kalin = false,
               const QColor &renk = Qt::black)
    {
        m_p.setFont(yazi(boy, kalin));
        m_p.setPen(renk);
        // Line height is 1.6 times the font size, so a 10-point line takes 16 points, the same
        // step ikiSutun uses.
        const double h = boy * 1.6;
        m_p.drawText(QRectF(0, m_y, kGenislik, h), Qt::AlignLeft | Qt::AlignVCenter, metin);
        m_y += h;
    }
    void ikiSutun(const QString &sol, const QString &sag, bool kalin = false,
                  const QColor &renk = Qt::black)
    {
        m_p.setFont(yazi(10, kalin));
        m_p.setPen(renk);
        // The label takes the left 300 points and the amount is right-aligned in the next 140, so
        // every figure ends at 440 points from the margin.
        m_p.drawText(QRectF(0, m_y, 300, 16), Qt::AlignLeft | Qt::AlignVCenter, sol);
        m_p.drawText(QRectF(300, m_y, 140, 16), Qt::AlignRight | Qt::AlignVCenter, sag);
        m_y += 16;
    }
    void bosluk(double h) { m_y += h; }
    double y() const { return m_y; }
    // 762 is the height of the text area: the 842-point page minus 40 points of margin at the top
    // and 40 at the bottom.
    bool yerVar(double h) const { return m_y + h < 762; }
    QPainter &p() { return m_p; }

private:
    QPainter &m_p;
    double m_y = 0;
};

void cubuklariCiz(Sayfa &s, const Yaslandirma &yas)
{
    // The largest band fills the whole 120-point bar height. The floor of 1 avoids dividing by
    // zero when no band is above zero. Example: bands 100, 50 and 0 give bars of 120, 60 and 0
    // points.
    const Kurus enBuyuk =
        std::max<Kurus>(1, *std::max_element(yas.dilimler.begin(), yas.dilimler.end()));
    QPainter &p = s.p();
    const double ust = s.y(), yukseklik = 120, genislik = kGenislik / kDilimSayisi;
    for (int d = 0; d < kDilimSayisi; ++d) {
        const double h = yukseklik * double(yas.dilimler[d]) / double(enBuyuk);
        // Each band gets an equal share of the 515-point width. Its bar is inset 12 points on each
        // side and rises from a shared baseline at ust + 120.
        const QRectF cubuk(d * genislik + 12, ust + yukseklik - h, genislik - 24, h);
        p.fillRect(cubuk, dilimRengi(YasDilimi(d)));
        p.setPen(Qt::black);
        p.setFont(yazi(8));
        // Under each bar go two 14-point rows, the band name and then its amount. The 40 points
        // skipped afterwards cover these 2 + 14 + 14 points and leave a gap.
        p.drawText(QRectF(d * genislik, ust + yukseklik + 2, genislik, 14), Qt::AlignCenter,
                   dilimAdi(YasDilimi(d)));
        p.drawText(QRectF(d * genislik, ust + yukseklik + 16, genislik, 14), Qt::AlignCenter,
                   paraMetni(yas.dilimler[d]));
    }
    s.bosluk(yukseklik + 40);
}

void belgeleriYaz(Sayfa &s, const Yaslandirma &yas)
{
    // Only documents already past due (gecikmeGun above zero) are listed, in the order
    // acikBelgeler holds them. When there are none, the heading is left out too.
    QList<AcikBelge> gecikmis;
    for (const AcikBelge &b : yas.acikBelgeler)
        if (b.gecikmeGun > 0)
            gecikmis.append(b);
    if (gecikmis.isEmpty())
        return;
    s.satir(QStringLiteral("Vadesi Geçmiş Belgeler (en eskiden)"), 11, true);
    const QLocale tr;
    int yazilan = 0;
    for (const AcikBelge &b : gecikmis) {
        // Asking for 32 points leaves room for this 16-point row plus the smaller overflow line
        // after it.
        if (!s.yerVar(32))
            break;
        s.ikiSutun(QStringLiteral("%1  %2  %3  (%4 gün)")
                       .arg(tr.toString(b.hareket.tarih, QStringLiteral("dd.MM.yyyy")),
                            b.hareket.turAdi.trimmed(), b.hareket.evrak.trimmed())
                       .arg(b.gecikmeGun),
                   paraMetni(b.acik));
        ++yazilan;
    }
    // Rows that did not fit are counted, not dropped silently: 40 overdue documents with 30
    // written add "… ve 10 belge daha".
    if (yazilan < gecikmis.size())
        s.satir(QStringLiteral("… ve %1 belge daha").arg(gecikmis.size() - yazilan), 9);
}

void sayfayiCiz(QPainter &p, const Yaslandirma &yas, const QString &cariAdi)
{
    Sayfa s(p);
    const QLocale tr;
    s.satir(QStringLiteral("Hesap Özeti"), 18, true);
    s.satir(cariAdi, 12, true);
    s.satir(QStringLiteral("Tarih: %1    Vade: %2 gün")
                .arg(tr.toString(yas.gun, QStringLiteral("dd.MM.yyyy")))
                .arg(yas.vadeGun));
    s.bosluk(12);
    cubuklariCiz(s, yas);
    for (int d = 0; d < kDilimSayisi; ++d)
        s.ikiSutun(dilimAdi(YasDilimi(d)), paraMetni(yas.dilimler[d]));
    s.bosluk(4);
    s.ikiSutun(QStringLiteral("Toplam Açık Borç"), paraMetni(yas.toplamAcik), true);
    // The overdue total turns dark red as soon as it is above zero; this is the same colour as the
    // last band in dilimRengi.
    s.ikiSutun(QStringLiteral("Vadesi Geçmiş"), paraMetni(yas.vadesiGecmis), true,
               yas.vadesiGecmis > 0 ? QColor(0xb7, 0x1c, 0x1c) : QColor(Qt::black));
    if (yas.alacakFazlasi > 0)
        s.ikiSutun(QStringLiteral("Alacak Fazlası"), paraMetni(yas.alacakFazlasi), true);
    s.bosluk(14);
    belgeleriYaz(s, yas);
}

} // namespace

QColor dilimRengi(YasDilimi dilim)
{
    // One colour per band, taken by the band's position in the order.
    static const QColor renkler[kDilimSayisi] = {QColor(0x2e, 0x7d, 0x32), QColor(0xf9, 0xa8, 0x25),
                                                  QColor(0xef, 0x6c, 0x00), QColor(0xd8, 0x43, 0x15),
                                                  QColor(0xb7, 0x1c, 0x1c)};
    // Clamping keeps a band value outside the range on the first or last colour instead of reading
    // outside the table.
    return renkler[std::clamp(int(dilim), 0, kDilimSayisi - 1)];
}

QString hesapOzetiPdfYaz(const QString &dosya, const Yaslandirma &yas, const QString &cariAdi)
{
    const auto hata = [&](const QString &neden) {
        return QStringLiteral("\"%1\" kaydedilemedi: %2").arg(QFileInfo(dosya).fileName(), neden);
    };
    // A folder at this path gets its own message before any write is tried.
    if (QFileInfo(dosya).isDir())
        return hata(QStringLiteral("bu adda bir klasör var."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an early
    // return leaves any existing file as it was.
    QSaveFile dosyaYazici(dosya);
    if (!dosyaYazici.open(QIODevice::WriteOnly))
        return hata(dosyaYazici.errorString());
    {
        // The writer and the painter live in this block so that both are finished and destroyed
        // before commit.
        QPdfWriter pdf(&dosyaYazici);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Point);
        // One unit a point: the page is laid out in points and fonts keep their point sizes.
        pdf.setResolution(72);
        pdf.setTitle(QStringLiteral("Hesap Özeti - ") + cariAdi);
        pdf.setCreator(QStringLiteral("Dorava B2B"));
        QPainter p;
        if (!p.begin(&pdf))
            return hata(QStringLiteral("PDF oluşturulamadı."));
        sayfayiCiz(p, yas, cariAdi);
        p.end();
    }
    // A failed commit leaves the old file in place and reports QSaveFile's own error text.
    if (!dosyaYazici.commit())
        return hata(dosyaYazici.errorString());
    return {};
}

} // namespace dorava
