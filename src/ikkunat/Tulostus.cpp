#include "Tulostus.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "Kuvake.h"
#include "Tuloste.h"

namespace {

QList<Tulostesivu> Sivut(Asettelu pLaji, int pVuosi, int pKuukausi)
{
    switch (pLaji) {
    case Asettelu::Kuukausi:
        return KuukaudenSivut(pVuosi, pKuukausi);
    case Asettelu::Vuosi:
        return VuodenSivut(pVuosi);
    case Asettelu::Nimiluettelo:
        return NimiluettelonSivut(pVuosi);
    }
    return {};
}

} // namespace

QPrintPreviewDialog *AvaaTulostus(
    QWidget *pIsanta, int pVuosi, int pKuukausi, const PaivaTekstit &pAlkuperaiset)
{
    // The printer outlives nothing of the dialog's: it goes when the dialog has gone.
    auto *tulostin = new QPrinter(QPrinter::HighResolution);
    tulostin->setPageSize(QPageSize(QPageSize::A4));
    tulostin->setPageOrientation(Suunta(Asettelu::Kuukausi));
    tulostin->setCreator(QStringLiteral("Kuuvaro"));
    auto *dialogi = new QPrintPreviewDialog(tulostin, pIsanta);
    dialogi->setObjectName(QStringLiteral("frmTulostus"));
    dialogi->setWindowTitle(QStringLiteral("Tulosta"));
    dialogi->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialogi, &QObject::destroyed, [tulostin] { delete tulostin; });

    auto *asettelu = new QComboBox(dialogi);
    asettelu->setObjectName(QStringLiteral("cboAsettelu"));
    asettelu->addItem(
        QStringLiteral("%1 %2").arg(KuukaudenNimi(pKuukausi)).arg(pVuosi), int(Asettelu::Kuukausi));
    asettelu->addItem(QStringLiteral("Vuosi %1 yhdellä sivulla").arg(pVuosi), int(Asettelu::Vuosi));
    asettelu->addItem(
        QStringLiteral("Vuoden %1 nimiluettelo").arg(pVuosi), int(Asettelu::Nimiluettelo));
    asettelu->setAccessibleName(QStringLiteral("Asettelu"));
    // A row of its own between Qt's tool bar and the pages: the tool bar would hide a widget it
    // has no room for.
    auto *rivi = new QWidget(dialogi);
    auto *rivinAsettelu = new QHBoxLayout(rivi);
    rivinAsettelu->setContentsMargins(6, 3, 6, 3);
    auto *otsikko = new QLabel(QStringLiteral("&Asettelu:"), rivi);
    otsikko->setBuddy(asettelu);
    rivinAsettelu->addWidget(otsikko);
    rivinAsettelu->addWidget(asettelu);
    rivinAsettelu->addStretch();
    // QPrintPreviewDialog's layout holds the pages, with the tool bar as its menu bar.
    if (auto *asettelut = qobject_cast<QBoxLayout *>(dialogi->layout()))
        asettelut->insertWidget(0, rivi);

    const auto valittu = [asettelu] { return Asettelu(asettelu->currentData().toInt()); };
    QObject::connect(dialogi, &QPrintPreviewDialog::paintRequested, dialogi,
        [valittu, pVuosi, pKuukausi, alkuperaiset = pAlkuperaiset](QPrinter *pTulostin) {
            const QList<Tulostesivu> sivut = Sivut(valittu(), pVuosi, pKuukausi);
            pTulostin->setDocName(TulosteenOtsikko(sivut));
            PiirraSivut(*pTulostin, sivut, alkuperaiset);
        });
    // Each layout in the orientation it is drawn for; the user may still turn it.
    QObject::connect(
        asettelu, &QComboBox::currentIndexChanged, dialogi, [dialogi, tulostin, valittu] {
            tulostin->setPageOrientation(Suunta(valittu()));
            if (auto *esikatselu = dialogi->findChild<QPrintPreviewWidget *>())
                esikatselu->updatePreview();
        });
    dialogi->open();
    return dialogi;
}

QIcon TulostinKuvake()
{
    return PiirrettyKuvake([](QPainter &pMaalari) {
        pMaalari.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
        // The paper going in, the body, and the printed sheet coming out.
        pMaalari.setBrush(Qt::white);
        pMaalari.drawRect(QRectF(4.5, 1.5, 7, 5));
        pMaalari.setBrush(QColor(0x9a, 0xa0, 0xa8));
        pMaalari.drawRoundedRect(QRectF(1.5, 6.5, 13, 5.5), 1, 1);
        pMaalari.setBrush(Qt::white);
        pMaalari.drawRect(QRectF(4.5, 10, 7, 4.5));
        pMaalari.drawLine(QPointF(6, 12), QPointF(10, 12));
    });
}
