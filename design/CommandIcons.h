#pragma once

#include <QIcon>

// Icons of commands that must read the same in every theme: drawn with a dark edge or a light
// rim, so that an enabled command never looks like a disabled one on the light bars (the
// desktop's icon themes give pale grey pictures or symbolic ones, made for other backgrounds).
namespace CommandIcons {

// A saturated green tick with a light rim.
QIcon Apply();
// A page with lines of text: a template opened to be filled in.
QIcon Document();
// A page with a pencil over it: a template opened for design.
QIcon Design();
// A page with an arrow coming into it from the left: a template taken in from a file.
QIcon Import();
// The same with lines of text: values taken into the document.
QIcon ImportValues();
// A page with a double arrow from edge to edge.
QIcon FitWidth();
// A framed picture of hills under the sun.
QIcon Pictures();
// A globe.
QIcon Web();
// A blue disc with a white "i".
QIcon About();

} // namespace CommandIcons
