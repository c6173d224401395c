#pragma once

#include <QString>

#include "Tulos.h"

// The XDG autostart entry that runs `kuuvaro --muistuta` when the user logs in:
// fi.kuuvaro.kuuvaro-muistutus.desktop in the autostart folder of the user's configuration
// (~/.config/autostart, XDG_CONFIG_HOME respected).

QString AutomaattikaynnistyksenPolku();
// Whether the entry is there: what the remembered-names dialog's check box shows.
bool OnAutomaattikaynnistys();
// The entry's text, a desktop entry that desktop-file-validate accepts.
QString AutomaattikaynnistyksenSisalto();
// Writes the entry atomically (making the folder), or removes it; Syy says why in Finnish when
// it could not.
Tulos KirjoitaAutomaattikaynnistys();
Tulos PoistaAutomaattikaynnistys();
