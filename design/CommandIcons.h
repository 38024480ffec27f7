#pragma once

#include <QIcon>

// Icons of the editors' commands that must read the same in every theme.
namespace CommandIcons {

// A saturated green tick with a light rim: plain on the light themes and the dark one alike,
// so an enabled Apply never looks like a disabled one (the desktop's icon themes give a grey
// symbolic tick, or none).
QIcon Apply();

} // namespace CommandIcons
