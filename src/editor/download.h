#pragma once
#include <functional>

class IEditorContext;
class CZR24TextDoc;
class CZR24TextView;

// The view's download command (32785): the progress window around a
// CDownloadSession on a serial link of its own, with the editor's glyph table
// and protocol plug-in; `goToElement` shows an element that fails a check
// (screen row, element index, type code).
void RunDownload(CZR24TextView& view, IEditorContext& editor, const std::function<void(int, int, int)>& goToElement);

// The view's download-port command (32802): "选择通信口" run modally.
void RunSelectPort(CZR24TextDoc& doc);
