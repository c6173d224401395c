/*
 * Keeps the user's remembered names in a file and lets the user add, change and remove them, plus
 * switch the login reminder and its look-ahead days. The constructor builds the controls, then
 * reads the file into Pohja (its content as read) and Lista (that content parsed against the name
 * list Luettelo). Each edit works on a copy of Lista and writes it through TallennaMuistettavat
 * together with Pohja. Only a successful write replaces Pohja, re-parses Lista, redraws the list
 * and emits Muuttui. The reminder box and the days box write their own settings at once, apart
 * from the names file.
 */
#include "frmMuistettavat.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Automaattikaynnistys.h"
#include "Kuvake.h"
#include "MuistettavienTallennus.h"
#include "Varit.h"

namespace {

// Parenting to pVanhempi puts the control in the parent chain, which deletes it, and the
// objectName lets it be found by name.
template <typename T> T *Ohjain(QWidget *pVanhempi, const char *pNimi)
{
    auto *ohjain = new T(pVanhempi);
    ohjain->setObjectName(QLatin1String(pNimi));
    return ohjain;
}

} // namespace

frmMuistettavat::frmMuistettavat(const PaivaTekstit &pLuettelo, QWidget *parent)
    : QDialog(parent)
    , Luettelo(pLuettelo)
    , Polku(MuistettavienPolku())
{
    setObjectName(QStringLiteral("frmMuistettavat"));
    setWindowTitle(QStringLiteral("Muistettavat nimet"));
    // The controls must exist before Lue, because Lue and NaytaLista write into the list and the
    // labels.
    LuoOhjaimet();
    Lue();
}

void frmMuistettavat::LuoOhjaimet()
{
    lstMuistettavat = Ohjain<QListWidget>(this, "lstMuistettavat");
    lstMuistettavat->setAccessibleName(QStringLiteral("Muistettavat nimet"));
    lblNimi = Ohjain<QLabel>(this, "lblNimi");
    lblNimi->setText(QStringLiteral("&Nimi:"));
    txtNimi = Ohjain<QLineEdit>(this, "txtNimi");
    txtNimi->setMaxLength(60);
    lblNimi->setBuddy(txtNimi);
    lblHuomautus = Ohjain<QLabel>(this, "lblHuomautus");
    lblHuomautus->setText(QStringLiteral("&Huomautus:"));
    txtHuomautus = Ohjain<QLineEdit>(this, "txtHuomautus");
    txtHuomautus->setPlaceholderText(QStringLiteral("esimerkiksi äiti"));
    lblHuomautus->setBuddy(txtHuomautus);
    lblTarkoititko = Ohjain<QLabel>(this, "lblTarkoititko");
    lblTarkoititko->setWordWrap(true);
    chkPidaSilti = Ohjain<QCheckBox>(this, "chkPidaSilti");
    chkPidaSilti->setText(QStringLiteral("&Pidä nimi silti"));
    cmdLisaa = Ohjain<QPushButton>(this, "cmdLisaa");
    cmdLisaa->setText(QStringLiteral("&Lisää"));
    cmdMuuta = Ohjain<QPushButton>(this, "cmdMuuta");
    cmdMuuta->setText(QStringLiteral("&Muuta"));
    cmdPoista = Ohjain<QPushButton>(this, "cmdPoista");
    cmdPoista->setText(QStringLiteral("P&oista"));
    lblHuomiot = Ohjain<QLabel>(this, "lblHuomiot");
    lblHuomiot->setWordWrap(true);
    chkMuistuta = Ohjain<QCheckBox>(this, "chkMuistuta");
    chkMuistuta->setText(QStringLiteral("M&uistuta nimipäivistä kirjautuessa"));
    lblPaivia = Ohjain<QLabel>(this, "lblPaivia");
    lblPaivia->setText(QStringLiteral("Päiviä &eteenpäin:"));
    spnPaivia = Ohjain<QSpinBox>(this, "spnPaivia");
    // The spin box keeps the days between 0 and MuistutuksenPaivatEnintaan, so the setting can
    // only receive values in that range.
    spnPaivia->setRange(0, MuistutuksenPaivatEnintaan);
    lblPaivia->setBuddy(spnPaivia);
    lblTiedosto = Ohjain<QLabel>(this, "lblTiedosto");
    lblTiedosto->setWordWrap(true);
    lblTiedosto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblTiedosto->setText(
        QStringLiteral("Nimet ovat tiedostossa %1.").arg(QDir::toNativeSeparators(Polku)));
    cmdSulje = Ohjain<QPushButton>(this, "cmdSulje");
    cmdSulje->setText(QStringLiteral("&Sulje"));

    auto *muokkaus = new QGridLayout;
    muokkaus->addWidget(lblNimi, 0, 0);
    muokkaus->addWidget(txtNimi, 0, 1);
    muokkaus->addWidget(lblHuomautus, 1, 0);
    muokkaus->addWidget(txtHuomautus, 1, 1);
    // The hint and the keep-anyway box each take a whole row across both columns, under the two
    // label and box pairs.
    muokkaus->addWidget(lblTarkoititko, 2, 0, 1, 2);
    muokkaus->addWidget(chkPidaSilti, 3, 0, 1, 2);
    auto *painikkeet = new QHBoxLayout;
    painikkeet->addWidget(cmdLisaa);
    painikkeet->addWidget(cmdMuuta);
    painikkeet->addWidget(cmdPoista);
    painikkeet->addStretch();
    auto *muistutus = new QHBoxLayout;
    muistutus->addWidget(chkMuistuta);
    muistutus->addStretch();
    muistutus->addWidget(lblPaivia);
    muistutus->addWidget(spnPaivia);
    auto *ala = new QHBoxLayout;
    ala->addWidget(lblTiedosto, 1);
    ala->addWidget(cmdSulje);
    auto *asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lstMuistettavat);
    asettelu->addLayout(muokkaus);
    asettelu->addLayout(painikkeet);
    asettelu->addWidget(lblHuomiot);
    asettelu->addLayout(muistutus);
    asettelu->addLayout(ala);

    // The typed text and the keep-anyway box both re-run the check, so Lisää and Muuta follow
    // whichever changed.
    connect(txtNimi, &QLineEdit::textChanged, this, &frmMuistettavat::TarkistaNimi);
    connect(chkPidaSilti, &QCheckBox::toggled, this, &frmMuistettavat::TarkistaNimi);
    connect(lstMuistettavat, &QListWidget::currentRowChanged, this, &frmMuistettavat::Valittu);
    connect(cmdLisaa, &QPushButton::clicked, this, &frmMuistettavat::Lisaa);
    connect(cmdMuuta, &QPushButton::clicked, this, &frmMuistettavat::Muuta);
    connect(cmdPoista, &QPushButton::clicked, this, &frmMuistettavat::Poista);
    connect(cmdSulje, &QPushButton::clicked, this, &QDialog::accept);

    // The initial values are set before their signals are connected, so filling them in writes
    // neither the autostart entry nor the settings.
    chkMuistuta->setChecked(OnAutomaattikaynnistys());
    spnPaivia->setValue(MuistutuksenPaivat());
    connect(chkMuistuta, &QCheckBox::toggled, this, &frmMuistettavat::MuistutaMuuttui);
    connect(spnPaivia, &QSpinBox::valueChanged, this, &frmMuistettavat::PaiviaMuuttui);
}

void frmMuistettavat::Lue()
{
    const Muistettavatulos tulos = LueMuistettavatiedosto(Polku, &Luettelo);
    Luettava = tulos.Ok;
    Pohja = tulos.Sisalto;
    Lista = tulos.Lista;
    NaytaLista();
    // Set after NaytaLista, because NaytaLista overwrites lblHuomiot with the notes on the file's
    // rows.
    if (!Luettava)
        lblHuomiot->setText(tulos.Syy + QStringLiteral(" Muutoksia ei voi tallentaa."));
}

void frmMuistettavat::NaytaLista()
{
    lstMuistettavat->clear();
    const QList<MuistettavaRivi> &rivit = Lista.Rivit();
    // Only rows with an entry get a list item, and each item keeps its index into Rivit. For
    // example, file rows [comment, Anna, blank, Pekka] give two items holding 1 and 3, and
    // Valittu, Muuta and Poista use that index, not the list row.
    for (qsizetype i = 0; i < rivit.size(); ++i) {
        if (!rivit[i].Merkinta)
            continue;
        auto *rivi = new QListWidgetItem(rivit[i].Merkinta->Naytettava(), lstMuistettavat);
        rivi->setData(Qt::UserRole, i);
    }
    QStringList huomiot;
    for (const RiviHuomio &huomio : Lista.Huomiot())
        huomiot << QStringLiteral("Rivi %1: %2.").arg(huomio.Rivi).arg(huomio.Syy);
    lblHuomiot->setText(huomiot.isEmpty()
            ? QString()
            : QStringLiteral("Tiedoston rivit, jotka jätettiin ennalleen tai joita ei ole "
                             "luettelossa:\n")
                + huomiot.join(u'\n'));
    lblHuomiot->setVisible(!huomiot.isEmpty());
    // Adding and editing depend only on whether the file could be read. Muuta and Poista get their
    // state from TarkistaNimi and Valittu.
    for (QWidget *ohjain : { static_cast<QWidget *>(cmdLisaa), static_cast<QWidget *>(txtNimi),
             static_cast<QWidget *>(txtHuomautus) })
        ohjain->setEnabled(Luettava);
    // Re-evaluates Poista and the name check against whatever is current after the list was
    // rebuilt.
    Valittu();
}

// What the name box holds is checked as it is typed: a name the list lacks is told at once.
void frmMuistettavat::TarkistaNimi()
{
    // simplified trims and collapses whitespace, so "  Anna   Liisa " is checked and saved as
    // "Anna Liisa".
    const QString nimi = txtNimi->text().simplified();
    const bool tuntematon = !nimi.isEmpty() && !OnNimiluettelossa(Luettelo, nimi);
    lblTarkoititko->setText(tuntematon ? TuntematonNimi(nimi, LahimmatNimet(Luettelo, nimi))
                + QStringLiteral(" Nimi tallennetaan vasta, kun se korjataan tai valitaan "
                                 "”Pidä nimi silti”.")
                                       : QString());
    lblTarkoititko->setVisible(tuntematon);
    chkPidaSilti->setVisible(tuntematon);
    // Once the name is known, a leftover tick is cleared with signals blocked, so this check does
    // not run again through toggled. The next unknown name must be confirmed anew.
    if (!tuntematon && chkPidaSilti->isChecked()) {
        const QSignalBlocker esto(chkPidaSilti);
        chkPidaSilti->setChecked(false);
    }
    // An empty name, one with a comma, an unconfirmed unknown name or an unreadable file all keep
    // Lisää off.
    const bool kelpaa = Luettava && !nimi.isEmpty() && !nimi.contains(u',')
        && (!tuntematon || chkPidaSilti->isChecked());
    cmdLisaa->setEnabled(kelpaa);
    // Muuta also needs a selected row to replace.
    cmdMuuta->setEnabled(kelpaa && lstMuistettavat->currentRow() >= 0);
}

void frmMuistettavat::Valittu()
{
    const QListWidgetItem *rivi = lstMuistettavat->currentItem();
    cmdPoista->setEnabled(Luettava && rivi);
    if (rivi) {
        // The stored index picks the file row, and its Merkinta is set because NaytaLista makes
        // items only for rows that have one.
        const Muistettava &merkinta =
            *Lista.Rivit()[rivi->data(Qt::UserRole).toLongLong()].Merkinta;
        txtNimi->setText(merkinta.Nimi);
        txtHuomautus->setText(merkinta.Huomautus);
    }
    TarkistaNimi();
}

void frmMuistettavat::Lisaa()
{
    // The change goes to a copy, so a failed save leaves Lista exactly as it was read.
    CMuistettavat uusi = Lista;
    uusi.Lisaa({ txtNimi->text().simplified(), txtHuomautus->text().simplified() });
    if (Tallenna(uusi)) {
        // After a successful add, the selection and both boxes are emptied, ready for the next
        // name.
        lstMuistettavat->setCurrentRow(-1);
        txtNimi->clear();
        txtHuomautus->clear();
    }
}

void frmMuistettavat::Muuta()
{
    const QListWidgetItem *rivi = lstMuistettavat->currentItem();
    if (!rivi)
        return;
    CMuistettavat uusi = Lista;
    uusi.Muuta(rivi->data(Qt::UserRole).toLongLong(),
        { txtNimi->text().simplified(), txtHuomautus->text().simplified() });
    Tallenna(uusi);
}

void frmMuistettavat::Poista()
{
    const QListWidgetItem *rivi = lstMuistettavat->currentItem();
    if (!rivi)
        return;
    CMuistettavat uusi = Lista;
    // The entry is removed by its file row index, and the boxes are cleared only if the write
    // succeeds.
    uusi.Poista(rivi->data(Qt::UserRole).toLongLong());
    if (Tallenna(uusi)) {
        txtNimi->clear();
        txtHuomautus->clear();
    }
}

// A save that fails leaves the list as the file has it and says why.
bool frmMuistettavat::Tallenna(const CMuistettavat &pUusi)
{
    // Pohja, the content last read or written, goes along with the new list. On success the
    // written content becomes the new Pohja, and Lista is parsed again from it, so the shown rows
    // match what the file now holds.
    const Muistettavientallennus tulos = TallennaMuistettavat(Polku, pUusi, Pohja, &Luettelo);
    if (!tulos.Ok) {
        QMessageBox::warning(this, windowTitle(),
            QStringLiteral("Muistettavia nimiä ei voitu tallentaa.\n\n") + tulos.Syy);
        return false;
    }
    Pohja = tulos.Sisalto;
    Lista = CMuistettavat::Jasenna(Pohja, &Luettelo);
    NaytaLista();
    // Tells listeners that the file content changed, so they can read it again.
    emit Muuttui();
    return true;
}

void frmMuistettavat::MuistutaMuuttui(bool pPaalla)
{
    // Whatever the outcome, the box is reset from the real autostart state with its signal
    // blocked. A failed write therefore flips the tick back without running this again.
    const Tulos tulos = pPaalla ? KirjoitaAutomaattikaynnistys() : PoistaAutomaattikaynnistys();
    if (!tulos.Ok)
        QMessageBox::warning(this, windowTitle(), tulos.Syy);
    const QSignalBlocker esto(chkMuistuta);
    chkMuistuta->setChecked(OnAutomaattikaynnistys());
}

void frmMuistettavat::PaiviaMuuttui(int pPaivia)
{
    // Each change of the spin box is written at once under the name AsetusSovellus gives, used
    // here as both the organization and the application.
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    TallennaAsetus(asetukset, QStringLiteral("MuistutusPaivia"), QString::number(pPaivia));
}

// The bell icon for the remembered names, drawn through PiirrettyKuvake with a dark outline and a
// yellow fill.
QIcon MuistettavatKuvake()
{
    return PiirrettyKuvake([](QPainter &pMaalari) {
        pMaalari.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
        // The bell's body, its rim and its clapper.
        QPainterPath kello;
        // The rim runs from (2.5, 12.5) to (13.5, 12.5), and the two curves meet at the crown (8,
        // 3). The clapper hangs below the rim at (8, 14), and the short line from (8, 1) to (8, 3)
        // is the hanger.
        kello.moveTo(2.5, 12.5);
        kello.lineTo(13.5, 12.5);
        kello.cubicTo(11.5, 10.5, 12.5, 3, 8, 3);
        kello.cubicTo(3.5, 3, 4.5, 10.5, 2.5, 12.5);
        pMaalari.setBrush(QColor(0xe8, 0xb8, 0x30));
        pMaalari.drawPath(kello);
        pMaalari.drawEllipse(QPointF(8, 14), 1.3, 1.3);
        pMaalari.drawLine(QPointF(8, 1), QPointF(8, 3));
    });
}
