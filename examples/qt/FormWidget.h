#pragma once
// FormWidget: a QWidget that shows a form of the package's controls.
//
// The form lives on a TEmbeddedHost (vcl/Embed.h); the widget is the
// program's side of it in a Qt event loop:
//  - each frame's changed area is copied into a QImage and only that area
//    is repainted (update(rect) -> paintEvent),
//  - mouse, wheel and keys go to the host in form coordinates (Qt keys as
//    the platform's virtual keys),
//  - a single-shot QTimer wakes the loop when the host's next timer is due,
//    and a worker's hand-over posts a queued call to the widget's thread,
//  - the form's size follows the widget's, and the cursor the controls ask
//    for is shown on the widget.
// One FormWidget at a time: the host it owns serves Application.

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <unordered_map>

#include "vcl/Embed.h"

class FormWidget : public QWidget {
public:
  explicit FormWidget(QWidget* parent = nullptr);
  ~FormWidget() override;
  FormWidget(const FormWidget&) = delete;
  FormWidget& operator=(const FormWidget&) = delete;

  // Shows the form (not owned; null: none) at its own size.
  void SetForm(TForm* form);
  // Paints what code outside the host's calls changed (a reading set from a
  // QTimer, say) and shows it.
  void Refresh();

  TEmbeddedHost& Host() { return FHost; }
  // The program's clock, in milliseconds since the widget was made.
  uint64_t NowMs() const { return static_cast<uint64_t>(FClock.elapsed()); }
  uint64_t FramesPainted() const { return FFramesPainted; }
  // The form took a new size, following the widget's (not on the size it
  // was shown at).
  std::function<void(int width, int height)> OnFormResized;
  // The widget took the cursor the controls asked for.
  std::function<void(const QCursor& cursor)> OnCursorShown;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The form draws its own focus: Qt's focus changes repaint nothing.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  // Tab and Backtab belong to the form, not to Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }

private:
  void Pump();
  void ScheduleNextTimer();
  void TakeFrame(const TRect& changed);
  void ShowCursor(HCURSOR cursor);

  QElapsedTimer FClock;  // started before the host, whose clock starts at 0
  TEmbeddedHost FHost;
  QImage FFrame;  // the program's copy of the form's pixels
  QTimer FTimerWake;
  std::unordered_map<HCURSOR, QCursor> FCursors;  // handles live for the whole process
  bool FCursorShown = false;
  HCURSOR FCursorShownHandle = nullptr;
  uint64_t FFramesPainted = 0;
};
