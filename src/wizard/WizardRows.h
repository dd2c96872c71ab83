#pragma once
#include "ui/ControlTable.h"
#include "ui/Font.h"

#include <span>
#include <vector>

// The wizard's controls described as data: the frame (header, page stack,
// button bar) and one table per page, each in the file of its page.
std::span<const TControlRow> FrameRows();
std::span<const TControlRow> tsJazykRows();
std::span<const TControlRow> tsLicenceRows();
std::span<const TControlRow> tsSQLVolbaRows();
std::span<const TControlRow> tsSQLRows();
std::span<const TControlRow> tsSQLInstallRows();
std::span<const TControlRow> tsZalohaRows();
std::span<const TControlRow> tsCopyFilesRows();
std::span<const TControlRow> tsUkonceniRows();
std::span<const TControlRow> tsObnovaRows();
std::span<const TControlRow> tsSQLNetRows();
std::span<const TControlRow> tsVolbaSWRows();

// Every row in build order: the frame first, then the pages' contents.
std::vector<TControlRow> WizardRows();

// The controls whose font differs from the form's.
struct TFontRow {
    const wchar_t* control;
    TFont font;
};
std::span<const TFontRow> WizardFonts();
