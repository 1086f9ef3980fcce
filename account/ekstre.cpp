#include "account/ekstre.h"

#include "dataset/localdataset.h"

namespace dorava {

namespace {

bool kesirliSayi(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Bcd;
}

// The same rows with field `alan` made a floating-point one (its whole numbers kept), for a
// server that sends a column the client writes fractions into as whole numbers.
void kesirliYap(LocalDataset &ds, int alan)
{
    QList<FieldDef> alanlar;
    for (int f = 0; f < ds.fieldCount(); ++f)
        alanlar << ds.field(f);
    alanlar[alan].type = FieldType::Float;
    alanlar[alan].size = 0;
    alanlar[alan].scale = 0;
    LocalDataset kopya;
    kopya.beginFill(alanlar, ds.RecordCount());
    kopya.endFill();
    // Each cell goes over as its value; the dataset stores it by the field's new type.
    kopya.DisableControls();
    for (int f = 0; f < ds.fieldCount(); ++f)
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (!ds.isNull(r, f))
                kopya.setValue(r, f, ds.value(r, f));
    kopya.EnableControls();
    ds.assignFrom(kopya);
}

} // namespace

QString BakiyeIsareti(double bakiye)
{
    if (bakiye > 0)
        return QStringLiteral("B");
    if (bakiye < 0)
        return QStringLiteral("A");
    return QStringLiteral(" ");
}

QString EkstreBakiyeHesapla(LocalDataset &ekstre)
{
    if (ekstre.RecordCount() == 0)
        return {};

    const int borc = ekstre.fieldIndex(u"BORC");
    const int alacak = ekstre.fieldIndex(u"ALACAK");
    const int bakiye = ekstre.fieldIndex(u"BAKIYE");
    const int d = ekstre.fieldIndex(u"D");
    // Checked before the first write, so a statement of the wrong shape is shown as it came
    // instead of half overwritten.
    for (const auto &[index, name] : {std::pair{borc, "BORC"}, std::pair{alacak, "ALACAK"},
                                      std::pair{bakiye, "BAKIYE"}, std::pair{d, "D"}}) {
        if (index < 0)
            return QStringLiteral("Cari ekstrede %1 alanı yok; bakiyeler hesaplanamadı.")
                .arg(QLatin1String(name));
    }
    for (const int index : {borc, alacak}) {
        if (!isNumericType(ekstre.field(index).type))
            return QStringLiteral("Cari ekstrenin %1 alanı sayı değil; bakiyeler hesaplanamadı.")
                .arg(ekstre.field(index).name);
    }
    if (!isNumericType(ekstre.field(bakiye).type))
        return QStringLiteral("Cari ekstrenin BAKIYE alanı sayı değil; bakiyeler hesaplanamadı.");
    if (ekstre.field(d).type != FieldType::Text)
        return QStringLiteral("Cari ekstrenin D alanı metin değil; bakiyeler hesaplanamadı.");
    // A BAKIYE sent as whole numbers (the server only reserves the column) still takes the
    // running balance, fractions and all.
    if (!kesirliSayi(ekstre.field(bakiye).type))
        kesirliYap(ekstre, bakiye);

    // The marks are three fixed texts; sharing them spares a string per row.
    const QVariant borcta(QStringLiteral("B"));
    const QVariant alacakta(QStringLiteral("A"));
    const QVariant sifir(QStringLiteral(" "));

    ekstre.DisableControls();
    double toplam = 0;
    const int satirlar = ekstre.RecordCount();
    for (int row = 0; row < satirlar; ++row) {
        // number() reads an empty cell as 0: a row without an amount leaves the balance as is.
        toplam += ekstre.number(row, borc) - ekstre.number(row, alacak);
        ekstre.setValue(row, bakiye, toplam);
        ekstre.setValue(row, d, toplam > 0 ? borcta : toplam < 0 ? alacakta : sifir);
    }
    ekstre.First();
    ekstre.EnableControls();
    return {};
}

QString EkstreHazirla(LocalDataset &ekstre)
{
    QString hata = EkstreBakiyeHesapla(ekstre);
    FloatAlanlariBicimle(ekstre);
    return hata;
}

int EvrakTuruBul(const QString &turAdi)
{
    const QString tur = turAdi.trimmed();
    if (tur == QLatin1String("Tediye") || tur == QLatin1String("Tahsilat"))
        return kEvrakTahsilat;
    if (tur.contains(QLatin1String("Fatura")))
        return kEvrakFatura;
    return kEvrakYok;
}

} // namespace dorava
