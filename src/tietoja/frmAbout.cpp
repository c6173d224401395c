#include "tietoja/frmAbout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Versio.h"
#include "ohjaimet/Ohjaimet.h"
#include "ohjaimet/Twipit.h"
#include "tietoja/Kuvake.h"

namespace {
const QString TietojaTeksti =
    QStringLiteral("Ohjelmaa saa käyttää ja antaa edelleen vapaasti, mutta sitä ei saa myydä. "
                   "Lisätietoja ohjeessa (F1).\n"
                   "Kuuvaro %1\n"
                   "Kuuvaron tekijät")
        .arg(QLatin1String(KuuvaronVersio));

const QString LahdeTeksti =
    QStringLiteral("Nimipäivät: Helsingin yliopiston almanakkatoimiston laatima suomenkielinen "
                   "nimipäiväluettelo, vuosien 2010–2014 laitos.");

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

    // The credit is the condition on which the name list is used, so it is shown whole, in as
    // many lines as it needs. The controls below it move down and the box grows by what it takes
    // beyond its one designed line.
    Label1 = new QLabel(LahdeTeksti, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(LahdeTeksti);
    Label1->setToolTip(LahdeTeksti);
    Label1->setFont(pieni);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QRect suunniteltu = TwipAlue(105, 1665, 2415, 210);
    const int lisa = qMax(0, Label1->heightForWidth(suunniteltu.width()) - suunniteltu.height());
    Label1->setGeometry(suunniteltu.adjusted(0, 0, 0, lisa));

    // Not a default button, not even while focused: a focused auto-default button would stay
    // the dialog's default after the focus moves on. Enter is handled in keyPressEvent.
    btnOk = LuoPainike(
        this, "btnOk", QStringLiteral("OK"), TwipAlue(105, 1950, 2505, 330).translated(0, lisa));
    btnOk->setAccessibleName(QStringLiteral("Sulje tiedot"));

    imgKuvake = new QLabel(this);
    imgKuvake->setObjectName(QStringLiteral("imgKuvake"));
    imgKuvake->setAccessibleName(QStringLiteral("Kuuvaron kuvake"));
    imgKuvake->setGeometry(TwipAlue(2685, 1860, 480, 480).translated(0, lisa));
    imgKuvake->setPixmap(KuuvaronKuvakeKuvana(imgKuvake->size(), devicePixelRatioF()));

    setFixedSize(Twipit(3285), Twipit(2400) + lisa);

    setTabOrder(btnOk, txtTietoja);
    btnOk->setFocus();

    connect(btnOk, &QPushButton::clicked, this, &frmAbout::btnOk_Click);
}

void frmAbout::btnOk_Click()
{
    accept();
}

void frmAbout::keyPressEvent(QKeyEvent *pTapahtuma)
{
    switch (pTapahtuma->key()) {
    case Qt::Key_Escape:
        // There is no cancel button, so Escape does nothing.
        pTapahtuma->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button and nothing else.
        if (auto *painike = qobject_cast<QPushButton *>(focusWidget()))
            painike->click();
        pTapahtuma->accept();
        return;
    default:
        QDialog::keyPressEvent(pTapahtuma);
    }
}

void frmAbout::closeEvent(QCloseEvent *pTapahtuma)
{
    // The close box does what OK does.
    btnOk_Click();
    pTapahtuma->accept();
}
