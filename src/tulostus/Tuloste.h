#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include "Nimipaivat.h"

class QPagedPaintDevice;

// The calendar on paper. Each page is drawn for the page it is on, whatever its size, from the
// day texts of its year prepared as the window prepares them: the feasts and the leap day by the
// rules of that year. Text is text (a PDF reader finds every name), lines and flags are vector,
// and no text is ever cut short: a cell's text gets smaller down to PieninKirjainkoko and wraps
// between names and between a feast's words, never inside a name.

// The smallest text size, in points, that a printed calendar uses.
inline constexpr qreal PieninKirjainkoko = 6.0;

// The one font family of every print: the window's own, which the package depends on
// (fonts-liberation2), with å, ä, ö and the no-break space, and drawn as outlines the PDF embeds.
inline constexpr char TulosteenKirjasin[] = "Liberation Sans";

enum class Asettelu {
    Kuukausi, // one month on a page, landscape
    Vuosi, // the twelve months on one page, portrait
    Nimiluettelo, // the year's days, names and feasts: January–June and July–December, portrait
};

// One printed page: the month of a month page, or the first month (1 or 7) of a name-list page;
// 0 on a year page.
struct Tulostesivu
{
    Asettelu Laji = Asettelu::Kuukausi;
    int Vuosi = 0;
    int Kuukausi = 0;
    bool operator==(const Tulostesivu &) const = default;
};

// The pages of each print.
QList<Tulostesivu> KuukaudenSivut(int pVuosi, int pKuukausi); // the month
QList<Tulostesivu> KuukausienSivut(int pVuosi); // the twelve months, a page each
QList<Tulostesivu> VuodenSivut(int pVuosi); // the year on one page
QList<Tulostesivu> NimiluettelonSivut(int pVuosi); // the name list, two pages

// The orientation the pages of pLaji are designed for.
QPageLayout::Orientation Suunta(Asettelu pLaji);

// The document's title: "Kuuvaro – Kesäkuu 2027", "Kuuvaro – 2027".
QString TulosteenOtsikko(const QList<Tulostesivu> &pSivut);

// "Kesäkuu".
QString KuukaudenNimi(int pKuukausi);

// Draws pSivut on pLaite, a page each, from the name-day file's days pAlkuperaiset (as
// LueNimipaivat fills them). pLaite is not painted on yet; its page size and orientation are
// used as they are set. False when the device could not be painted on.
bool PiirraSivut(
    QPagedPaintDevice &pLaite, const QList<Tulostesivu> &pSivut, const PaivaTekstit &pAlkuperaiset);

// The pages as a PDF file on paper pPaperi, in the orientation of the first page's layout, with
// TulosteenOtsikko as its title. Empty when it could not be made. Needs a QGuiApplication (its
// fonts); no window or display.
QByteArray PdfTuloste(const QList<Tulostesivu> &pSivut, const PaivaTekstit &pAlkuperaiset,
    QPageSize::PageSizeId pPaperi = QPageSize::A4);

// Paper by the name the command line and the manual use: "A4", "A3", "Letter" (case ignored).
// QPageSize::Custom for any other.
QPageSize::PageSizeId PaperiNimelta(const QString &pNimi);
