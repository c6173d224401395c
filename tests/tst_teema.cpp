#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "Apu.h"
#include "Dialogit.h"
#include "Ohje.h"
#include "frmAbout.h"
#include "frmOhje.h"
#include "frmVarit.h"

using namespace Qt::StringLiterals;

// Every text the program shows under a dark desktop theme: where Kuuvaro chooses the background
// it chooses the text colour as well, and whatever follows the theme stays readable.
class tst_teema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void TummaTeema_data();
    void TummaTeema();
    void TeemaVaihtuuKesken();
    void RuudukkoEiSeuraaTeemaa();
    void Kohdistusmerkki_data();
    void Kohdistusmerkki();
    void KohdistettuLinkki();

private:
    QTemporaryDir Tyokansio;
    QPalette Vaalea;
};

namespace {

// A dark scheme as a desktop's theme gives one: light text on dark grounds, links light blue.
QPalette TummaPaletti()
{
    QPalette paletti;
    const QColor tausta(0x2B, 0x2B, 0x2B), pohja(0x1E, 0x1E, 0x1E), painike(0x3C, 0x3F, 0x41);
    const QColor teksti(0xEE, 0xEE, 0xEE);
    for (const QPalette::ColorGroup ryhma : { QPalette::Active, QPalette::Inactive }) {
        paletti.setColor(ryhma, QPalette::Window, tausta);
        paletti.setColor(ryhma, QPalette::WindowText, teksti);
        paletti.setColor(ryhma, QPalette::Base, pohja);
        paletti.setColor(ryhma, QPalette::AlternateBase, tausta);
        paletti.setColor(ryhma, QPalette::Text, teksti);
        paletti.setColor(ryhma, QPalette::Button, painike);
        paletti.setColor(ryhma, QPalette::ButtonText, teksti);
        paletti.setColor(ryhma, QPalette::BrightText, Qt::white);
        paletti.setColor(ryhma, QPalette::Light, QColor(0x55, 0x55, 0x55));
        paletti.setColor(ryhma, QPalette::Midlight, QColor(0x48, 0x48, 0x48));
        paletti.setColor(ryhma, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        paletti.setColor(ryhma, QPalette::Dark, QColor(0x18, 0x18, 0x18));
        paletti.setColor(ryhma, QPalette::Shadow, Qt::black);
        paletti.setColor(ryhma, QPalette::Highlight, QColor(0x2F, 0x65, 0xCA));
        paletti.setColor(ryhma, QPalette::HighlightedText, Qt::white);
        paletti.setColor(ryhma, QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
        paletti.setColor(ryhma, QPalette::ToolTipBase, tausta);
        paletti.setColor(ryhma, QPalette::ToolTipText, teksti);
        paletti.setColor(ryhma, QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    }
    return paletti;
}

// WCAG's relative luminance and contrast ratio, 1 to 21.
double Luminanssi(const QColor &pVari)
{
    const auto kanava = [](double pArvo) {
        return pArvo <= 0.03928 ? pArvo / 12.92 : std::pow((pArvo + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanava(pVari.redF()) + 0.7152 * kanava(pVari.greenF())
        + 0.0722 * kanava(pVari.blueF());
}

double Kontrasti(const QColor &pA, const QColor &pB)
{
    const double a = Luminanssi(pA), b = Luminanssi(pB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Varipari
{
    QColor Teksti;
    QColor Tausta;
};

// The text colour of every named control that shows text, and the colour behind it: a label
// stands on the nearest widget that fills its background, a button on its button colour, a text
// box on its base.
QMap<QString, Varipari> Tekstit(QWidget *pIkkuna)
{
    QMap<QString, Varipari> tulos;
    QList<QWidget *> ohjaimet = pIkkuna->findChildren<QWidget *>();
    ohjaimet.prepend(pIkkuna);
    for (QWidget *ohjain : std::as_const(ohjaimet)) {
        if (ohjain->objectName().isEmpty() || !ohjain->isVisibleTo(pIkkuna) || !ohjain->isEnabled()
            || ohjain->window() != pIkkuna)
            continue;
        const QPalette &p = ohjain->palette();
        const QString nimi = pIkkuna->objectName() + u'/' + ohjain->objectName();
        if (auto *ruudukko = qobject_cast<CKuukausiRuudukko *>(ohjain)) {
            // The drawn grid: every day's number and text on its cell, the week numbers on
            // their cells and the weekday headers on the window.
            const CKuukausiMalli &malli = ruudukko->Malli();
            for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b)
                tulos.insert(nimi + Nimi("/ruutu", b),
                    { VariQColoriksi(malli.Ruutu(b).Tekstivari),
                        VariQColoriksi(malli.Ruutu(b).Taustavari) });
            tulos.insert(nimi + u"/viikot"_s,
                { VariQColoriksi(malli.Vari(4)), VariQColoriksi(malli.Vari(1)) });
            tulos.insert(nimi + u"/viikonpaivat"_s,
                { VariQColoriksi(malli.Vari(5)), pIkkuna->palette().color(QPalette::Window) });
        } else if (auto *lbl = qobject_cast<QLabel *>(ohjain); lbl && !lbl->text().isEmpty()) {
            const QWidget *pohja = lbl;
            while (!pohja->autoFillBackground() && !pohja->isWindow())
                pohja = pohja->parentWidget();
            tulos.insert(nimi,
                { p.color(lbl->foregroundRole()),
                    pohja->palette().color(pohja->backgroundRole()) });
        } else if (qobject_cast<QAbstractButton *>(ohjain)) {
            tulos.insert(nimi, { p.color(QPalette::ButtonText), p.color(QPalette::Button) });
        } else if (qobject_cast<QLineEdit *>(ohjain) || qobject_cast<QPlainTextEdit *>(ohjain)
            || qobject_cast<QTextEdit *>(ohjain)) {
            tulos.insert(nimi, { p.color(QPalette::Text), p.color(QPalette::Base) });
        }
    }
    return tulos;
}

// Window pIkkuna of Kuuvaro as the calendar pKalenteri opens it; pIkkuna keeps it alive.
QWidget *Avaa(const QString &pNimi, frmKalenteri &pKalenteri, std::unique_ptr<QWidget> &pIkkuna)
{
    if (pNimi == QLatin1String("frmVarit")) {
        pIkkuna = std::make_unique<VaritIkkunalle>(pKalenteri);
        return pIkkuna.get();
    }
    if (pNimi == QLatin1String("frmPaletti")) {
        pIkkuna = std::make_unique<VaritIkkunalle>(pKalenteri);
        return pIkkuna->findChild<QWidget *>(QStringLiteral("frmPaletti"));
    }
    if (pNimi == QLatin1String("frmAbout")) {
        pIkkuna = std::make_unique<frmAbout>(&pKalenteri);
        return pIkkuna.get();
    }
    // A message box and the name query as the window makes them (Dialogit.h), named for the rows
    // by their buttons' texts.
    if (pNimi == QLatin1String("viesti")) {
        auto laatikko = std::make_unique<QMessageBox>(QMessageBox::Question,
            QStringLiteral("Kuuvaro"), QStringLiteral("Haluatko varmasti palauttaa oletusvärit?"),
            QMessageBox::Yes | QMessageBox::No, &pKalenteri);
        ZoomaaPonnahdus(laatikko.get());
        laatikko->button(QMessageBox::Yes)->setObjectName(QStringLiteral("Kyllä"));
        laatikko->button(QMessageBox::No)->setObjectName(QStringLiteral("Ei"));
        pIkkuna = std::move(laatikko);
        return pIkkuna.get();
    }
    if (pNimi == QLatin1String("kysely")) {
        auto kysely = std::make_unique<QInputDialog>(&pKalenteri);
        kysely->setLabelText(QStringLiteral("Anna etsittävä nimi:"));
        kysely->setOkButtonText(QStringLiteral("OK"));
        kysely->setCancelButtonText(QStringLiteral("Peruuta"));
        kysely->show();
        for (QPushButton *nappi : kysely->findChildren<QPushButton *>())
            nappi->setObjectName(nappi->text());
        pIkkuna = std::move(kysely);
        return pIkkuna.get();
    }
    if (pNimi == QLatin1String("frmOhje")) {
        auto ohje = std::make_unique<frmOhje>(&pKalenteri);
        ohje->NaytaSisallys(KuuvaronOhjetiedosto);
        pIkkuna = std::move(ohje);
        return pIkkuna.get();
    }
    return &pKalenteri;
}

// Kuuvaro's windows open one after another on the same month, each made and measured in turn.
QMap<QString, Varipari> KaikkiTekstit(const QString &pIkkuna)
{
    frmKalenteri kalenteri(QDate(2024, 5, 15));
    std::unique_ptr<QWidget> ikkuna;
    QWidget *mitattava = Avaa(pIkkuna, kalenteri, ikkuna);
    mitattava->show();
    QCoreApplication::processEvents();
    return Tekstit(mitattava);
}

// The pixels of pKanssa that stand out from the same pixel of pIlman at 3 : 1 or more, and the
// box around them.
int ErottuvatPikselit(const QImage &pIlman, const QImage &pKanssa, QRect *pAlue = nullptr)
{
    int erottuvat = 0;
    QRect alue;
    for (int y = 0; y < qMin(pIlman.height(), pKanssa.height()); ++y) {
        for (int x = 0; x < qMin(pIlman.width(), pKanssa.width()); ++x) {
            if (Kontrasti(pIlman.pixelColor(x, y), pKanssa.pixelColor(x, y)) >= 3.0) {
                ++erottuvat;
                alue |= QRect(x, y, 1, 1);
            }
        }
    }
    if (pAlue)
        *pAlue = alue;
    return erottuvat;
}

// A text whose ground is Kuuvaro's own keeps the same colours under any theme; a text on the
// theme's ground may follow the theme, but it must be readable: 3 : 1 at least.
void Vertaa(const QMap<QString, Varipari> &pVaalea, const QMap<QString, Varipari> &pTumma)
{
    QCOMPARE(pTumma.keys(), pVaalea.keys());
    for (auto i = pTumma.cbegin(); i != pTumma.cend(); ++i) {
        const Varipari &vaalea = pVaalea[i.key()];
        const Varipari &tumma = i.value();
        const QString kuvaus = QStringLiteral("%1: %2 on %3 (light: %4 on %5)")
                                   .arg(i.key(), tumma.Teksti.name(), tumma.Tausta.name(),
                                       vaalea.Teksti.name(), vaalea.Tausta.name());
        if (tumma.Tausta == vaalea.Tausta)
            QVERIFY2(tumma.Teksti == vaalea.Teksti, qPrintable(kuvaus));
        QVERIFY2(Kontrasti(tumma.Teksti, tumma.Tausta) >= 3.0, qPrintable(kuvaus));
    }
}

} // namespace

void tst_teema::initTestCase()
{
    QVERIFY(TyokansioNimilla(Tyokansio));
    Vaalea = QApplication::palette();
}

void tst_teema::cleanup()
{
    QApplication::setPalette(Vaalea);
}

void tst_teema::TummaTeema_data()
{
    QTest::addColumn<QString>("ikkuna");
    for (const char *ikkuna : { "frmKalenteri", "frmVarit", "frmPaletti", "frmAbout", "frmOhje" })
        QTest::newRow(ikkuna) << QString::fromLatin1(ikkuna);
}

void tst_teema::TummaTeema()
{
    QFETCH(QString, ikkuna);
    const QMap<QString, Varipari> vaalea = KaikkiTekstit(ikkuna);
    QVERIFY(!vaalea.isEmpty());
    QApplication::setPalette(TummaPaletti());
    Vertaa(vaalea, KaikkiTekstit(ikkuna));
}

// The desktop switches to a dark theme while the calendar is open.
void tst_teema::TeemaVaihtuuKesken()
{
    frmKalenteri kalenteri(QDate(2024, 5, 15));
    kalenteri.show();
    QCoreApplication::processEvents();
    const QMap<QString, Varipari> vaalea = Tekstit(&kalenteri);
    QApplication::setPalette(TummaPaletti());
    QCoreApplication::processEvents();
    Vertaa(vaalea, Tekstit(&kalenteri));
}

// The grid paints with the colour table and its own constants only: the same picture under any
// palette.
void tst_teema::RuudukkoEiSeuraaTeemaa()
{
    frmKalenteri kalenteri(QDate(2024, 5, 15));
    kalenteri.show();
    QCoreApplication::processEvents();
    CKuukausiRuudukko *ruudukko = Ruudukko(kalenteri);
    ruudukko->setFocus(); // the focus mark too
    const QImage vaalea = ruudukko->grab().toImage();
    QApplication::setPalette(TummaPaletti());
    QCoreApplication::processEvents();
    QCOMPARE(ruudukko->grab().toImage(), vaalea);
}

void tst_teema::Kohdistusmerkki_data()
{
    QTest::addColumn<QString>("ikkuna");
    QTest::addColumn<QString>("ohjain");
    // clang-format off
    QTest::newRow("year-scroll-bar")  << "frmKalenteri" << "scrlVuosi";
    QTest::newRow("year-box")         << "frmKalenteri" << "txtVuosi";
    QTest::newRow("main-button")      << "frmKalenteri" << "btnTietoja";
    QTest::newRow("colours-ok")       << "frmVarit"     << "btnOk";
    QTest::newRow("picker-red")       << "frmPaletti"   << "scrlVari(0)";
    QTest::newRow("picker-blue")      << "frmPaletti"   << "scrlVari(2)";
    QTest::newRow("picker-ok")        << "frmPaletti"   << "btnOk";
    QTest::newRow("about-ok")         << "frmAbout"     << "btnOk";
    QTest::newRow("about-text")       << "frmAbout"     << "txtTietoja";
    QTest::newRow("help-close")       << "frmOhje"      << "btnSulje";
    QTest::newRow("colour-swatch")    << "frmVarit"     << "lblVari(1)";
    QTest::newRow("message-yes")      << "viesti"       << "Kyllä";
    QTest::newRow("message-no")       << "viesti"       << "Ei";
    QTest::newRow("query-ok")         << "kysely"       << "OK";
    QTest::newRow("query-cancel")     << "kysely"       << "Peruuta";
    // clang-format on
}

// A control that gets the focus, with no key pressed yet, as a window gives it on opening,
// shows a mark all round it, at least 2 pixels wide and whole (not cut by a row the control
// fills), that stands out at 3 : 1 from what was there, under a light and a dark theme alike.
void tst_teema::Kohdistusmerkki()
{
    QFETCH(QString, ikkuna);
    QFETCH(QString, ohjain);
    for (const bool tumma : { false, true }) {
        QApplication::setPalette(tumma ? TummaPaletti() : Vaalea);
        frmKalenteri kalenteri(QDate(2024, 5, 15));
        std::unique_ptr<QWidget> omistaja;
        QWidget *mitattava = Avaa(ikkuna, kalenteri, omistaja);
        mitattava->show();
        QApplication::setActiveWindow(mitattava);
        QVERIFY(QTest::qWaitForWindowActive(mitattava));
        auto *kohde = mitattava->findChild<QWidget *>(ohjain);
        QVERIFY(kohde);
        // The window is grabbed, around the control: the mark may stand outside its parent.
        QWidget *vanhempi = kohde->window();
        const QRect alue =
            QRect(kohde->mapTo(vanhempi, QPoint(0, 0)), kohde->size()).adjusted(-4, -4, 4, 4)
            & vanhempi->rect();

        if (QWidget *kohdistettu = QApplication::focusWidget())
            kohdistettu->clearFocus();
        QCoreApplication::processEvents();
        const QImage ilman = vanhempi->grab(alue).toImage();
        kohde->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(kohde->hasFocus());
        const QImage kanssa = vanhempi->grab(alue).toImage();

        const int erottuvat = ErottuvatPikselit(ilman, kanssa);
        // Two pixels wide round the control; where the ring crosses a neighbour's edge of a
        // like colour a few of its pixels may not stand out, so three quarters of them must. A
        // ring cut to its sides by a row the control fills has about half.
        const int kehaPikselit = 3 * (kohde->width() + kohde->height());
        QVERIFY2(erottuvat >= kehaPikselit,
            qPrintable(QStringLiteral("%1 theme: %2 pixels stand out, a ring has %3")
                           .arg(tumma ? "dark" : "light")
                           .arg(erottuvat)
                           .arg(kehaPikselit)));
    }
}

// A link reached with Tab in the help stands out as a block, not as a faint dotted outline.
void tst_teema::KohdistettuLinkki()
{
    for (const bool tumma : { false, true }) {
        QApplication::setPalette(tumma ? TummaPaletti() : Vaalea);
        frmOhje ohje;
        ohje.NaytaSisallys(KuuvaronOhjetiedosto);
        ohje.show();
        QApplication::setActiveWindow(&ohje);
        QVERIFY(QTest::qWaitForWindowActive(&ohje));
        auto *txtOhje = ohje.findChild<QTextBrowser *>(QStringLiteral("txtOhje"));
        QVERIFY(txtOhje);
        txtOhje->setFocus();
        QCoreApplication::processEvents();
        const QImage ilman = txtOhje->viewport()->grab().toImage();
        QTest::keyClick(txtOhje, Qt::Key_Tab);
        QVERIFY(txtOhje->hasFocus());
        QVERIFY(txtOhje->textCursor().hasSelection());
        const QImage kanssa = txtOhje->viewport()->grab().toImage();

        QRect linkki;
        const int erottuvat = ErottuvatPikselit(ilman, kanssa, &linkki);
        QVERIFY(!linkki.isEmpty());
        const int pinta = linkki.width() * linkki.height();
        QVERIFY2(erottuvat >= pinta / 2,
            qPrintable(QStringLiteral("%1 theme: %2 of %3 pixels of the link stand out")
                           .arg(tumma ? "dark" : "light")
                           .arg(erottuvat)
                           .arg(pinta)));
    }
}

QTEST_MAIN(tst_teema)
#include "tst_teema.moc"
