#pragma once

#include "Muistettavat.h"
#include "Tulos.h"

// A desktop notification through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus): the only thing `kuuvaro --muistuta` needs
// besides the name-day files. No display is opened and no font loaded.

// Sends pMuistutus as one notification with the program's name and icon and a default action,
// and returns as soon as the service has taken it. Fails, Syy saying why in Finnish words that
// follow a parenthesis ("istuntoväylää ei ole"), when there is no session bus or no service on it.
Tulos LahetaIlmoitus(const Muistutus &pMuistutus);
