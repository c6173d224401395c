#include "frmOhje.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "Dialogit.h"
#include "Kohdistus.h"
#include "Kuvake.h"
#include "Ohjaimet.h"

frmOhje::frmOhje(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmOhje"));
    setAccessibleName(QStringLiteral("Kuuvaron ohje"));
    setWindowTitle(QStringLiteral("Kuuvaro – Ohje"));
    setWindowIcon(KuuvaronKuvake());
    // An open help window must not keep the program running once the calendar is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    NaytaKohdistus();

    txtOhje = new QTextBrowser;
    txtOhje->setObjectName(QStringLiteral("txtOhje"));
    txtOhje->setAccessibleName(QStringLiteral("Ohjeteksti"));
    txtOhje->setOpenExternalLinks(true);
    KorostaKohdistettuLinkki(txtOhje);

    btnSisallys = LuoPainike(this, "btnSisallys", QStringLiteral("&Sisällys"));
    btnSisallys->setAccessibleName(QStringLiteral("Ohjeen sisällysluetteloon"));
    btnTakaisin = LuoPainike(this, "btnTakaisin", QStringLiteral("&Takaisin"));
    btnTakaisin->setAccessibleName(QStringLiteral("Edelliseen kohtaan"));
    btnSulje = LuoPainike(this, "btnSulje", QStringLiteral("S&ulje"));
    btnSulje->setAccessibleName(QStringLiteral("Sulje ohje"));
    btnTakaisin->setEnabled(false);

    auto *painikkeet = new QHBoxLayout;
    painikkeet->addWidget(btnSisallys);
    painikkeet->addWidget(btnTakaisin);
    painikkeet->addStretch();
    painikkeet->addWidget(btnSulje);

    auto *asettelu = new QVBoxLayout(this);
    asettelu->addWidget(txtOhje);
    asettelu->addLayout(painikkeet);

    connect(btnSisallys, &QPushButton::clicked, this, [this] { NaytaSisallys(Tiedosto); });
    connect(btnTakaisin, &QPushButton::clicked, txtOhje, &QTextBrowser::backward);
    connect(txtOhje, &QTextBrowser::backwardAvailable, btnTakaisin, &QPushButton::setEnabled);
    connect(btnSulje, &QPushButton::clicked, this, &QWidget::close);

    resize(640, 560);
}

void frmOhje::Zoomaa(const QRect &pTila)
{
    ZoomaaPonnahdus(this);
    if (isVisible())
        return;
    const qreal z = OhjelmanZoomaus();
    QSize koko(qRound(640 * z), qRound(560 * z));
    if (pTila.isValid())
        koko = koko.boundedTo(pTila.size() * 9 / 10);
    resize(koko);
}

void frmOhje::NaytaSisallys(const QString &pTiedosto)
{
    Tiedosto = pTiedosto;
    if (pTiedosto.isEmpty() || !QFileInfo::exists(pTiedosto)) {
        txtOhje->clear();
        txtOhje->setHtml(QStringLiteral("<p>Ohjetiedostoa ei löytynyt: <b>%1</b></p>")
                             .arg(pTiedosto.toHtmlEscaped()));
        return;
    }
    const QUrl osoite = pTiedosto.startsWith(QLatin1String(":/"))
        ? QUrl(QStringLiteral("qrc") + pTiedosto)
        : QUrl::fromLocalFile(QFileInfo(pTiedosto).absoluteFilePath());
    if (txtOhje->source() != osoite)
        txtOhje->setSource(osoite);
    // The document opens with its title and table of contents.
    txtOhje->horizontalScrollBar()->setValue(0);
    txtOhje->verticalScrollBar()->setValue(0);
}

void frmOhje::keyPressEvent(QKeyEvent *pTapahtuma)
{
    if (pTapahtuma->matches(QKeySequence::Cancel)) {
        pTapahtuma->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(pTapahtuma);
}
