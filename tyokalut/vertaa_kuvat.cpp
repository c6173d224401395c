// Compares two renders of the main window pixel by pixel, for telling a change of the drawing from
// a change of the picture. The day texts under the numbers may differ: fitting them is the
// drawing's own business. Everything else must be the same.
//   kuuvaro_vertaa VANHA.png UUSI.png [ERO.png]
// Prints the number of differing pixels outside and inside the day texts' places and exits 1 when
// any differ outside them. ERO.png shows the differences: red outside, yellow inside.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <cstdio>

#include "CKuukausiRuudukko.h"
#include "Twipit.h"

int main(int argc, char *argv[])
{
    QApplication sovellus(argc, argv);
    const QStringList argumentit = QCoreApplication::arguments();
    if (argumentit.size() < 3) {
        std::fputs("käyttö: kuuvaro_vertaa VANHA.png UUSI.png [ERO.png]\n", stderr);
        return 2;
    }
    const QImage vanha = QImage(argumentit[1]).convertToFormat(QImage::Format_RGB32);
    const QImage uusi = QImage(argumentit[2]).convertToFormat(QImage::Format_RGB32);
    if (vanha.isNull() || uusi.isNull() || vanha.size() != uusi.size()) {
        std::fputs("kuvat puuttuvat tai ovat eri kokoisia\n", stderr);
        return 2;
    }

    // The text of a cell lies between the number's baseline and the cell's bottom border, inside
    // its side borders; the old name label reached one pixel into the border below. A render at a
    // scale factor is as many times the window's width.
    const CKuukausiRuudukko ruudukko;
    const qreal kerroin = qreal(uusi.width()) / Twipit(8430);
    QRegion tekstit;
    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b) {
        const QRect solu = ruudukko.RuudunAlue(b);
        const QRect nimet = ruudukko.NimienAlue(b);
        const QRect alue(solu.left() + 1, nimet.top() - 1, solu.width() - 2,
            solu.bottom() + 2 - (nimet.top() - 1));
        tekstit += QRect(qFloor(alue.left() * kerroin), qFloor(alue.top() * kerroin),
            qCeil(alue.width() * kerroin), qCeil(alue.height() * kerroin));
    }

    QImage ero(uusi.size(), QImage::Format_RGB32);
    ero.fill(Qt::white);
    qint64 ulkona = 0, sisalla = 0;
    for (int y = 0; y < uusi.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(vanha.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(uusi.constScanLine(y));
        for (int x = 0; x < uusi.width(); ++x) {
            if (a[x] == b[x])
                continue;
            const bool tekstissa = tekstit.contains(QPoint(x, y));
            (tekstissa ? sisalla : ulkona) += 1;
            ero.setPixel(x, y, tekstissa ? qRgb(255, 200, 0) : qRgb(255, 0, 0));
        }
    }
    if (argumentit.size() > 3)
        ero.save(argumentit[3]);
    std::printf("eroavia pikseleitä: %lld muualla, %lld päivien teksteissä\n",
        static_cast<long long>(ulkona), static_cast<long long>(sisalla));
    return ulkona == 0 ? 0 : 1;
}
