#pragma once

// What the workspace holds.
enum class ActiveWindow { None = 0, Template = 1, Document = 2, FUW = 3 };
