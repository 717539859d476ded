#pragma once

// How long a start takes to show something, told by the process itself to
// the program that started it (the cold-start benchmark), on stdout:
//
//   mapped cpu_ms=41.2 faults=5120
//   painted cpu_ms=63.9 faults=7004 libraries=70
//   library /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2
//   ...
//
// "mapped" when a window is first exposed, "painted" once the widget of the
// given object name (or a widget inside it) has had its first paint and the
// paint has gone to the window;
// each with the UI thread's CPU time and the page faults until then, the
// second with the shared libraries then loaded, which follow one a line.
// Then the application quits. Nothing is watched until this is called.

#include <QStringList>

class QCoreApplication;

void reportFirstPaint(QCoreApplication *app, const QString &objectName);

// The distinct shared objects mapped into this process, by path, sorted.
QStringList loadedLibraries();
