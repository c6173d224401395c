#pragma once

#include <QApplication>

#include <memory>

// Makes the application object, which opens the display. Where there is none to open (no
// variable naming one, no server behind the one named, no Qt plugin for the platform asked
// for), the user gets one Finnish line on stderr instead of Qt's page about platform plugins and
// its abort, and the process ends with status 1. Qt's other messages while the display is opened
// are passed on once it is open.
std::unique_ptr<QApplication> AvaaNaytto(int &pArgc, char **pArgv);
