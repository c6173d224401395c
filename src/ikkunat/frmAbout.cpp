#include "frmAbout.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "Dialogit.h"
#include "Kohdistus.h"
#include "Kuvake.h"
#include "Ohjaimet.h"
#include "Twipit.h"
#include "Versio.h"

namespace {
// The program and its version first, then the terms.
const QString TietojaTeksti =
    QStringLiteral("Kuuvaro %1\n"
                   "Ohjelmaa saa käyttää ja antaa edelleen vapaasti, mutta sitä ei saa myydä. "
                   "Lisätietoja ohjeessa (F1).")
        .arg(QLatin1String(KuuvaronVersio));

const QString LahdeTeksti =
    QStringLiteral("Nimipäivät: Helsingin yliopiston almanakkatoimiston laatima suomenkielinen "
                   "nimipäiväluettelo, vuosien 2010–2014 laitos.");

// The least width, not below pVahintaan, in which pTeksti wraps to at most two lines of pFontti.
int KahdenRivinLeveys(const QString &pTeksti, const QFont &pFontti, int pVahintaan)
{
    const QFontMetrics mitat(pFontti);
    const auto mahtuu = [&](int pLeveys) {
        const QRect alue(0, 0, pLeveys, 100 * mitat.lineSpacing());
        return mitat.boundingRect(alue, Qt::TextWordWrap, pTeksti).height()
            < 5 * mitat.lineSpacing() / 2;
    };
    int ala = pVahintaan, yla = qMax(pVahintaan, mitat.horizontalAdvance(pTeksti) + 1);
    if (mahtuu(ala))
        return ala;
    while (yla - ala > 1) { // mahtuu(yla) and not mahtuu(ala)
        const int keski = (ala + yla) / 2;
        if (mahtuu(keski))
            yla = keski;
        else
            ala = keski;
    }
    return yla;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAccessibleName(QStringLiteral("Tietoja ohjelmasta"));
    setWindowTitle(QStringLiteral("Tietoja ohjelmasta"));
    setWindowIcon(KuuvaronKuvake());
    NaytaKohdistus();

    txtTietoja = new QPlainTextEdit(this);
    txtTietoja->setObjectName(QStringLiteral("txtTietoja"));
    txtTietoja->setAccessibleName(QStringLiteral("Tietoja ohjelmasta"));
    txtTietoja->setGeometry(TwipAlue(90, 135, 3120, 1470));
    txtTietoja->setPlainText(TietojaTeksti);
    txtTietoja->setReadOnly(true);
    txtTietoja->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtTietoja->setFocusPolicy(Qt::StrongFocus);
    txtTietoja->setTabChangesFocus(true);
    // The box was laid out for the small dialog font of its time; at 8 points the whole text
    // fits without scrolling.
    QFont pieni = txtTietoja->font();
    pieni.setPointSizeF(8);
    txtTietoja->setFont(pieni);

    // The credit is the condition on which the name list is used, so it is shown whole, in at
    // most two lines, and the title whole in the title bar: the designed size is the least, and
    // the box grows wider for either. The text box, the credit and the button widen with it, and
    // the icon keeps to the right edge. The controls below the credit move down by what its
    // second line takes.
    Label1 = new QLabel(LahdeTeksti, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(LahdeTeksti);
    Label1->setToolTip(LahdeTeksti);
    Label1->setFont(pieni);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int leveys = Twipit(3285);
    const QRect suunniteltu = TwipAlue(105, 1665, 2415, 210);
    const int leveampi = std::max(
        { 0, KahdenRivinLeveys(LahdeTeksti, pieni, suunniteltu.width()) - suunniteltu.width(),
            OtsikkorivinLeveys(windowTitle()) - leveys });
    const int lisa =
        qMax(0, Label1->heightForWidth(suunniteltu.width() + leveampi) - suunniteltu.height());
    Label1->setGeometry(suunniteltu.adjusted(0, 0, leveampi, lisa));
    txtTietoja->resize(txtTietoja->width() + leveampi, txtTietoja->height());

    // Not a default button, not even while focused: a focused auto-default button would stay
    // the dialog's default after the focus moves on. Enter is handled in keyPressEvent.
    btnOk = LuoPainike(this, "btnOk", QStringLiteral("OK"),
        TwipAlue(105, 1950, 2505, 330).translated(0, lisa).adjusted(0, 0, leveampi, 0));
    btnOk->setAccessibleName(QStringLiteral("Sulje tiedot"));

    imgKuvake = new QLabel(this);
    imgKuvake->setObjectName(QStringLiteral("imgKuvake"));
    imgKuvake->setAccessibleName(QStringLiteral("Kuuvaron kuvake"));
    imgKuvake->setGeometry(TwipAlue(2685, 1860, 480, 480).translated(leveampi, lisa));
    imgKuvake->setPixmap(KuuvaronKuvakeKuvana(imgKuvake->size(), devicePixelRatioF()));

    setFixedSize(leveys + leveampi, Twipit(2400) + lisa);

    setTabOrder(btnOk, txtTietoja);
    btnOk->setFocus();

    connect(btnOk, &QPushButton::clicked, this, &frmAbout::btnOk_Click);
}

void frmAbout::btnOk_Click()
{
    accept();
}

// Escape closes the box as OK does; Enter presses the focused button and nothing else.
void frmAbout::keyPressEvent(QKeyEvent *pTapahtuma)
{
    if (!KasitteleDialoginNappain(this, pTapahtuma))
        QDialog::keyPressEvent(pTapahtuma);
}

void frmAbout::closeEvent(QCloseEvent *pTapahtuma)
{
    // The close box does what OK does.
    btnOk_Click();
    pTapahtuma->accept();
}

void frmAbout::Zoomaa(qreal pZoomaus)
{
    ZoomaaIkkuna(this, pZoomaus);
    imgKuvake->setPixmap(KuuvaronKuvakeKuvana(imgKuvake->size(), devicePixelRatioF()));
}
