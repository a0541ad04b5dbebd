#pragma once
// File menu "Render Song through the Bank ...": the render runs on its worker under a window-modal
// progress dialog ("dlgRenderSong") with Cancel; the window goes on painting and answering while
// it runs. Cancel stops the render and nothing is written.
#include "app/export/song_render/song_render_command.h"

class QWidget;

namespace kestravo::ui {

void RenderSongWithProgress(QWidget& window, SongRenderCommand& command);

} // namespace kestravo::ui
