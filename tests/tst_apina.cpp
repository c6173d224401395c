#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "Modaali.h"
#include "funktiot/CKalenteriFunktiot.h"
#include "kalenteri/frmKalenteri.h"
#include "nimet/Nimipaivat.h"
#include "varit/Varit.h"

// A monkey on the real main window: thousands of random user actions, and after every one of
// them the checks that hold whatever was done before. The seed is fixed so that a failure comes
// back; KUUVARO_APINA_SIEMEN picks another, KUUVARO_APINA_ASKELEET the number of actions.
class tst_apina : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void Apina();

private:
    QTemporaryDir Tyokansio;
    PaivaTekstit Tiedosto; // the file's texts, as the window read them
};

namespace {

const QDate Tanaan(2024, 5, 10);

const QString Kuukaudet[] = { QString(), QStringLiteral("Tammikuu"), QStringLiteral("Helmikuu"),
    QStringLiteral("Maaliskuu"), QStringLiteral("Huhtikuu"), QStringLiteral("Toukokuu"),
    QStringLiteral("Kesäkuu"), QStringLiteral("Heinäkuu"), QStringLiteral("Elokuu"),
    QStringLiteral("Syyskuu"), QStringLiteral("Lokakuu"), QStringLiteral("Marraskuu"),
    QStringLiteral("Joulukuu") };

int Ymparistosta(const char *pNimi, int pOletus)
{
    bool ok = false;
    const int arvo = qEnvironmentVariableIntValue(pNimi, &ok);
    return ok ? arvo : pOletus;
}

template <typename T = QLabel> T *Ohjain(QWidget &pIkkuna, const char *pNimi, int pIndeksi = -1)
{
    const QString nimi = pIndeksi < 0
        ? QLatin1String(pNimi)
        : QStringLiteral("%1(%2)").arg(QLatin1String(pNimi)).arg(pIndeksi);
    return pIkkuna.findChild<T *>(nimi);
}

QColor Teksti(const QWidget *pOhjain)
{
    return pOhjain->palette().color(QPalette::WindowText);
}

QString Tag(const QWidget *pOhjain)
{
    return pOhjain->property("Tag").toString();
}

// The first day in calendar order whose text holds pHaettava, February's entry 29 included in
// every year, as "d.m"; empty when none does.
QString EnsimmainenOsuma(const PaivaTekstit &pNimet, const QString &pHaettava)
{
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= QDate(2000, m, 1).daysInMonth(); ++d) {
            if (pNimet[d][m].contains(pHaettava, Qt::CaseInsensitive))
                return QStringLiteral("%1.%2").arg(d).arg(m);
        }
    }
    return {};
}

// The modal windows the monkey met during one action, as "kind: text".
using Modaalit = std::shared_ptr<QStringList>;

// Answers a message box with OK and notes its text.
void KuitaaViesti(const Modaalit &pNahdyt, const QObject *pVahti)
{
    VastaaModaaliin(
        [pNahdyt](QWidget *pModaali) {
            auto *laatikko = qobject_cast<QMessageBox *>(pModaali);
            if (!laatikko) {
                pNahdyt->append(QStringLiteral("odottamaton: ")
                    + QLatin1String(pModaali->metaObject()->className()));
                pModaali->close();
                return;
            }
            pNahdyt->append(QStringLiteral("viesti: ") + laatikko->text());
            laatikko->button(QMessageBox::Ok)->click();
        },
        pVahti);
}

QtMessageHandler EdellinenKasittelija = nullptr;

// The offscreen platform warns about size hints every time a dialog opens; thousands of those
// would bury what matters.
void Suodata(QtMsgType pTyyppi, const QMessageLogContext &pKonteksti, const QString &pViesti)
{
    if (pViesti == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    EdellinenKasittelija(pTyyppi, pKonteksti, pViesti);
}

} // namespace

void tst_apina::initTestCase()
{
    EdellinenKasittelija = qInstallMessageHandler(Suodata);
    QVERIFY(Tyokansio.isValid());
    QVERIFY(QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), Tyokansio.filePath("Nimet.Dat")));
    QVERIFY(QDir::setCurrent(Tyokansio.path()));
    QFile tiedosto(QStringLiteral(KUUVARO_NIMET_DAT));
    QVERIFY(tiedosto.open(QIODevice::ReadOnly));
    PaivaTekstit kopio;
    QVERIFY(LueNimipaivat(tiedosto.readAll(), Tiedosto, kopio).Ok);
}

void tst_apina::Apina()
{
    const int siemen = Ymparistosta("KUUVARO_APINA_SIEMEN", 19980115);
    const int askeleet = Ymparistosta("KUUVARO_APINA_ASKELEET", 3000);
    QRandomGenerator arpa(static_cast<quint32>(siemen));

    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    auto *txtVuosi = Ohjain<QLineEdit>(ikkuna, "txtVuosi");
    auto *scrlVuosi = Ohjain<QScrollBar>(ikkuna, "scrlVuosi");
    auto *ntnEtsi = Ohjain<QPushButton>(ikkuna, "ntnEtsi");
    auto *Nelio = Ohjain<QFrame>(ikkuna, "Nelio");
    QVERIFY(txtVuosi && scrlVuosi && ntnEtsi && Nelio);
    CKalenteriFunktiot funktiot;

    QStringList historia; // the latest actions, for the failure report
    QString toimi; // what the action being done is
    const auto raportti = [&](const QString &pRikki) {
        return QStringLiteral("siemen %1, askel %2: %3\n  rikki: %4\n  edelliset: %5")
            .arg(siemen)
            .arg(historia.size())
            .arg(toimi, pRikki,
                historia.mid(qMax(0, historia.size() - 6), 5).join(QLatin1String(" | ")));
    };

    // Everything the window shows must follow from its year and month alone.
    const auto tarkista = [&]() -> QString {
        const int v = ikkuna.NaytettyVuosi();
        const int m = ikkuna.NaytettyKuukausi();
        if (v < 1 || v > 9999 || m < 1 || m > 12)
            return QStringLiteral("vuosi %1, kuukausi %2").arg(v).arg(m);
        // Leading zeros may stay ("01" after deleting the 6 of "601"): the box is read as a number.
        const QString laatikko = txtVuosi->text();
        bool numero = !laatikko.isEmpty();
        for (const QChar merkki : laatikko)
            numero = numero && merkki >= u'0' && merkki <= u'9';
        if (!numero || laatikko.toInt() != v)
            return QStringLiteral("txtVuosi \"%1\", vuosi %2").arg(txtVuosi->text()).arg(v);
        if (scrlVuosi->value() != v)
            return QStringLiteral("scrlVuosi %1, vuosi %2").arg(scrlVuosi->value()).arg(v);
        const QString otsikko = Kuukaudet[m] + QLatin1Char(' ') + QString::number(v);
        if (Ohjain(ikkuna, "lblKuukausiJaVuosi")->text() != otsikko
            || ikkuna.windowTitle() != QStringLiteral("Kuuvaro - ") + otsikko)
            return QStringLiteral("otsikko \"%1\", odotettu \"%2\"")
                .arg(ikkuna.windowTitle(), otsikko);
        for (int k = 1; k <= 12; ++k) {
            if (Teksti(Ohjain(ikkuna, "lblKuukausi", k)) != QColor(k == m ? Qt::red : Qt::black))
                return QStringLiteral("kuukausivalitsin %1 väärän värinen").arg(k);
        }
        if (QApplication::activeModalWidget())
            return QStringLiteral("modaali ikkuna jäi auki");

        // The day texts are those of the file prepared for this year, and nothing of another.
        PaivaTekstit odotetut = Tiedosto;
        ValmisteleVuosi(odotetut, v, funktiot);
        const PaivaTekstit &nimet = ikkuna.NimiTaulu();
        for (int kk = 1; kk <= 12; ++kk) {
            for (int d = 1; d <= QDate(2000, kk, 1).daysInMonth(); ++d) {
                if (nimet[d][kk] != odotetut[d][kk])
                    return QStringLiteral("päivän %1.%2 teksti \"%3\", odotettu \"%4\"")
                        .arg(d)
                        .arg(kk)
                        .arg(nimet[d][kk], odotetut[d][kk]);
            }
        }

        const VariTaulu &varit = ikkuna.Varit();
        const QDate ensimmainen(v, m, 1);
        const int w = ensimmainen.dayOfWeek();
        QList<int> lippupaivat;
        for (int b = 1; b <= 37; ++b) {
            const QLabel *paiva = Ohjain(ikkuna, "lblPaiva", b);
            const QLabel *nimi = Ohjain(ikkuna, "lblNimi", b);
            const int d = b - w + 1;
            const bool sunnuntai = b % 7 == 0;
            const QDate pvm(v, m, qBound(1, d, ensimmainen.daysInMonth()));
            const bool kuussa = d >= 1 && d <= ensimmainen.daysInMonth();
            const QChar merkki = kuussa ? Merkki(nimet[d][m]) : QChar();
            const bool pyha = merkki == u',' || merkki == u':';
            if (kuussa && (merkki == u'.' || merkki == u':'))
                lippupaivat.append(b);
            if (kuussa && sunnuntai != (pvm.dayOfWeek() == Qt::Sunday))
                return QStringLiteral("solu %1: %2 ei ole sunnuntai")
                    .arg(b)
                    .arg(pvm.toString(Qt::ISODate));

            const QString numero = kuussa ? QString::number(d) : QString();
            const QString teksti = kuussa ? NakyvaTeksti(nimet[d][m]) : QString();
            const QString tag = sunnuntai ? QStringLiteral("1")
                : pyha                    ? QStringLiteral("2")
                                          : QStringLiteral("0");
            const QColor vari = VariQColoriksi(varit[sunnuntai || pyha ? 3 : 2]);
            if (paiva->text() != numero || nimi->text() != teksti)
                return QStringLiteral("solu %1: \"%2\" / \"%3\", odotettu \"%4\" / \"%5\"")
                    .arg(b)
                    .arg(paiva->text(), nimi->text(), numero, teksti);
            if (Tag(paiva) != tag)
                return QStringLiteral("solu %1: Tag %2, odotettu %3").arg(b).arg(Tag(paiva), tag);
            if (Teksti(paiva) != vari || Teksti(nimi) != vari)
                return QStringLiteral("solu %1: väri %2, odotettu %3")
                    .arg(b)
                    .arg(Teksti(paiva).name(), vari.name());
            if (kuussa) {
                const QLabel *viikko = Ohjain(ikkuna, "lblViikko", (b - 1) / 7);
                if (viikko->text() != QString::number(pvm.weekNumber()) || viikko->isHidden())
                    return QStringLiteral("%1: viikko \"%2\", odotettu %3")
                        .arg(pvm.toString(Qt::ISODate), viikko->text())
                        .arg(pvm.weekNumber());
            }
        }
        if (Ohjain(ikkuna, "lblViikko", 5)->isHidden() == (w + ensimmainen.daysInMonth() - 1 >= 36))
            return QStringLiteral("kuudes viikkorivi näkyvissä väärin");

        // One flag in each flag day's cell, numbered from 1, and no other.
        QList<QLabel *> liput;
        for (QLabel *lbl : ikkuna.findChildren<QLabel *>()) {
            if (lbl->objectName().startsWith(QLatin1String("imgLippu("))
                && lbl->objectName() != QLatin1String("imgLippu(0)"))
                liput.append(lbl);
        }
        if (liput.size() != lippupaivat.size()
            || Tag(Ohjain(ikkuna, "imgLippu", 0)) != QString::number(liput.size() + 1))
            return QStringLiteral("%1 lippua, %2 lippupäivää")
                .arg(liput.size())
                .arg(lippupaivat.size());
        for (int i = 0; i < lippupaivat.size(); ++i) {
            const QLabel *lippu = Ohjain(ikkuna, "imgLippu", i + 1);
            const QRect solu = Ohjain(ikkuna, "lblPaiva", lippupaivat[i])->geometry();
            if (!lippu || !lippu->isVisible() || !solu.contains(lippu->geometry().center()))
                return QStringLiteral("lippu %1 ei ole solussa %2").arg(i + 1).arg(lippupaivat[i]);
        }

        const bool tamaKuu = Tanaan.year() == v && Tanaan.month() == m;
        if (Nelio->isVisible() != tamaKuu
            || (tamaKuu && Nelio->pos() != Ohjain(ikkuna, "lblPaiva", Tanaan.day() + w - 1)->pos()))
            return QStringLiteral("tämän päivän kehys väärin");
        return {};
    };

    const QString alussa = tarkista();
    QVERIFY2(alussa.isEmpty(), qPrintable(alussa));

    const QString vuosimerkit = QStringLiteral("0123456789012345678901234567890123456789aZä -.+e");
    const auto nappain = [&] {
        const int n = arpa.bounded(14);
        if (n < 8) {
            const QChar merkki = vuosimerkit[arpa.bounded(int(vuosimerkit.size()))];
            return std::pair(QString(merkki), Qt::Key(0));
        }
        const Qt::Key muut[] = { Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,
            Qt::Key_Left, Qt::Key_Right };
        return std::pair(QString(), muut[n - 8]);
    };

    for (int askel = 0; askel < askeleet; ++askel) {
        const QObject vahti; // ends the responders of this action with it
        const Modaalit nahdyt = std::make_shared<QStringList>();
        QStringList odotetutModaalit;

        const int valinta = arpa.bounded(100);
        if (valinta < 30) {
            const auto [merkki, nappi] = nappain();
            toimi = merkki.isEmpty()
                ? QStringLiteral("txtVuosi näppäin %1").arg(QKeySequence(nappi).toString())
                : QStringLiteral("txtVuosi \"%1\"").arg(merkki);
            if (merkki.isEmpty())
                QTest::keyClick(txtVuosi, nappi);
            else // keyClicks knows ASCII only
                QTest::sendKeyEvent(QTest::Click, txtVuosi, Qt::Key_unknown, merkki, {});
        } else if (valinta < 42) {
            QString luku = QString::number(1 + arpa.bounded(9999));
            if (arpa.bounded(4) == 0)
                luku = QString::number(arpa.bounded(100000) - 50000);
            toimi = QStringLiteral("txtVuosi valitse kaikki ja \"%1\"").arg(luku);
            QTest::keyClick(txtVuosi, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(txtVuosi, luku);
        } else if (valinta < 60) {
            const int k = 1 + arpa.bounded(12);
            const bool tupla = arpa.bounded(3) == 0;
            toimi = QStringLiteral("lblKuukausi(%1) %2")
                        .arg(k)
                        .arg(tupla ? "tuplaklikkaus" : "klikkaus");
            auto *valitsin = Ohjain(ikkuna, "lblKuukausi", k);
            if (tupla)
                QTest::mouseDClick(valitsin, Qt::LeftButton);
            else
                QTest::mouseClick(valitsin, Qt::LeftButton);
        } else if (valinta < 78) {
            const Qt::Key askeleet[] = { Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp,
                Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End };
            const Qt::Key nappi = askeleet[arpa.bounded(arpa.bounded(10) == 0 ? 8 : 6)];
            toimi = QStringLiteral("scrlVuosi näppäin %1").arg(QKeySequence(nappi).toString());
            QTest::keyClick(scrlVuosi, nappi);
        } else if (valinta < 90) {
            const int b = 1 + arpa.bounded(37);
            auto *nimi = Ohjain(ikkuna, "lblNimi", b);
            toimi = QStringLiteral("lblNimi(%1) klikkaus").arg(b);
            if (!nimi->text().isEmpty())
                odotetutModaalit.append(QStringLiteral("viesti: ") + nimi->text());
            KuitaaViesti(nahdyt, &vahti);
            QTest::mouseClick(nimi, Qt::LeftButton);
        } else if (valinta < 95) {
            // A name of the shown year, a piece of one in another case, a feast, or nonsense.
            const PaivaTekstit &nimet = ikkuna.NimiTaulu();
            const int kk = 1 + arpa.bounded(12);
            const QString paiva = NakyvaTeksti(nimet[1 + arpa.bounded(28)][kk]);
            const int alku = arpa.bounded(qMax(1, int(paiva.size()) - 2));
            QString haettava;
            switch (arpa.bounded(6)) {
            case 0:
                break; // cancelled
            case 1:
                haettava = paiva.mid(alku, 1 + arpa.bounded(4)).toUpper();
                break;
            case 2:
                haettava = QStringLiteral("Helatorstai");
                break;
            case 3:
                haettava = QStringLiteral("Xyzzy%1").arg(arpa.bounded(100));
                break;
            default:
                haettava = paiva.mid(alku, 3 + arpa.bounded(6)).toLower();
                break;
            }
            const bool peruttu = haettava.isEmpty() && arpa.bounded(2) == 0;
            toimi = QStringLiteral("ntnEtsi \"%1\"%2").arg(haettava, peruttu ? " peruttu" : "");
            QString odotettu;
            if (!haettava.isEmpty()) {
                const QString osuma = EnsimmainenOsuma(nimet, haettava);
                odotettu = osuma.isEmpty()
                    ? QStringLiteral("viesti: Antamaasi nimeä ei löytynyt")
                    : QStringLiteral("viesti: Antamasi nimen nimipäivä on ") + osuma;
            }
            odotetutModaalit.append(QStringLiteral("kysely"));
            if (!odotettu.isEmpty())
                odotetutModaalit.append(odotettu);
            const QObject *vahtiOsoite = &vahti;
            VastaaModaaliin(
                [=](QWidget *pModaali) {
                    auto *kysely = qobject_cast<QInputDialog *>(pModaali);
                    if (!kysely) {
                        nahdyt->append(QStringLiteral("odottamaton: ")
                            + QLatin1String(pModaali->metaObject()->className()));
                        pModaali->close();
                        return;
                    }
                    nahdyt->append(QStringLiteral("kysely"));
                    if (peruttu) {
                        kysely->reject();
                        return;
                    }
                    kysely->setTextValue(haettava);
                    if (!haettava.isEmpty())
                        KuitaaViesti(nahdyt, vahtiOsoite);
                    kysely->accept();
                },
                &vahti);
            QTest::mouseClick(ntnEtsi, Qt::LeftButton);
            if (!odotettu.isEmpty() && odotettu.contains(QLatin1String("on "))) {
                const int kuukausi = odotettu.section(u'.', -1).toInt();
                if (ikkuna.NaytettyKuukausi() != kuukausi)
                    QFAIL(qPrintable(
                        raportti(QStringLiteral("haku ei näyttänyt kuukautta %1").arg(kuukausi))));
            }
        } else {
            // The colour dialog: up to three picks in the picker, each taken or cancelled, or a
            // restore of the defaults answered either way; then OK.
            struct Valinta
            {
                int Kohde = -1; // a swatch 0..5, or -1 for "Palauta oletukset"
                bool Hyvaksy = false;
                int Punainen = 0, Vihrea = 0, Sininen = 0;
            };
            QList<Valinta> valinnat(arpa.bounded(4));
            QStringList kuvaus;
            VariTaulu odotetutVarit = ikkuna.Varit();
            odotetutModaalit.append(QStringLiteral("frmVarit"));
            for (Valinta &v : valinnat) {
                v.Kohde = arpa.bounded(7) - 1;
                v.Hyvaksy = arpa.bounded(2) == 0;
                v.Punainen = arpa.bounded(256);
                v.Vihrea = arpa.bounded(256);
                v.Sininen = arpa.bounded(256);
                if (v.Kohde < 0) {
                    odotetutModaalit.append(
                        QStringLiteral("kysymys: Haluatko varmasti palauttaa oletusvärit?"));
                    kuvaus.append(v.Hyvaksy ? QStringLiteral("oletukset kyllä")
                                            : QStringLiteral("oletukset ei"));
                    if (v.Hyvaksy)
                        odotetutVarit = OletusVarit;
                } else {
                    odotetutModaalit.append(QStringLiteral("frmPaletti"));
                    kuvaus.append(QStringLiteral("väri %1 %2")
                                      .arg(v.Kohde)
                                      .arg(v.Hyvaksy ? QStringLiteral("(%1,%2,%3)")
                                                           .arg(v.Punainen)
                                                           .arg(v.Vihrea)
                                                           .arg(v.Sininen)
                                                     : QStringLiteral("peruttu")));
                    if (v.Hyvaksy)
                        odotetutVarit[v.Kohde] = v.Punainen + 256 * v.Vihrea + 65536 * v.Sininen;
                }
            }
            toimi = QStringLiteral("btnAsetukset [%1]").arg(kuvaus.join(QLatin1String(", ")));
            const QObject *vahtiOsoite = &vahti;
            // Every answer is given from inside the modal window it answers, so each one arms the
            // next before its click opens it.
            VastaaModaaliin(
                [=](QWidget *pModaali) {
                    if (pModaali->objectName() != QLatin1String("frmVarit")) {
                        nahdyt->append(QStringLiteral("odottamaton: ") + pModaali->objectName());
                        pModaali->close();
                        return;
                    }
                    nahdyt->append(QStringLiteral("frmVarit"));
                    for (const Valinta &v : valinnat) {
                        if (v.Kohde < 0) {
                            VastaaModaaliin(
                                [=](QWidget *pKysymys) {
                                    auto *laatikko = qobject_cast<QMessageBox *>(pKysymys);
                                    if (!laatikko) {
                                        nahdyt->append(QStringLiteral("odottamaton kysymys"));
                                        pKysymys->close();
                                        return;
                                    }
                                    nahdyt->append(QStringLiteral("kysymys: ") + laatikko->text());
                                    laatikko->button(v.Hyvaksy ? QMessageBox::Yes : QMessageBox::No)
                                        ->click();
                                },
                                vahtiOsoite);
                            QTest::mouseClick(
                                Ohjain<QPushButton>(*pModaali, "btnOletukset"), Qt::LeftButton);
                            continue;
                        }
                        VastaaModaaliin(
                            [=](QWidget *pPaletti) {
                                if (pPaletti->objectName() != QLatin1String("frmPaletti")) {
                                    nahdyt->append(
                                        QStringLiteral("odottamaton: ") + pPaletti->objectName());
                                    pPaletti->close();
                                    return;
                                }
                                nahdyt->append(QStringLiteral("frmPaletti"));
                                if (v.Hyvaksy) {
                                    Ohjain<QScrollBar>(*pPaletti, "scrlVari", 0)
                                        ->setValue(v.Punainen);
                                    Ohjain<QScrollBar>(*pPaletti, "scrlVari", 1)
                                        ->setValue(v.Vihrea);
                                    Ohjain<QScrollBar>(*pPaletti, "scrlVari", 2)
                                        ->setValue(v.Sininen);
                                }
                                Ohjain<QPushButton>(*pPaletti, v.Hyvaksy ? "btnOk" : "btnPeruuta")
                                    ->click();
                            },
                            vahtiOsoite);
                        QTest::mouseClick(Ohjain(*pModaali, "lblVari", v.Kohde), Qt::LeftButton);
                    }
                    Ohjain<QPushButton>(*pModaali, "btnOk")->click();
                },
                &vahti);
            QTest::mouseClick(Ohjain<QPushButton>(ikkuna, "btnAsetukset"), Qt::LeftButton);
            if (ikkuna.Varit() != odotetutVarit)
                QFAIL(qPrintable(raportti(QStringLiteral("värit eivät ole valitut"))));
        }

        if (*nahdyt != odotetutModaalit)
            QFAIL(qPrintable(raportti(QStringLiteral("modaalit [%1], odotettu [%2]")
                                          .arg(nahdyt->join(QLatin1String("; ")),
                                              odotetutModaalit.join(QLatin1String("; "))))));
        if (const QString rikki = tarkista(); !rikki.isEmpty())
            QFAIL(qPrintable(raportti(rikki)));
        historia.append(toimi);
    }
}

QTEST_MAIN(tst_apina)
#include "tst_apina.moc"
