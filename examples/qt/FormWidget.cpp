#include "FormWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "QtInput.h"
#include "vcl/Forms.h"

FormWidget::FormWidget(QWidget* parent) : QWidget(parent), FHost(0) {
  FClock.start();
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel it is asked for
  setMouseTracking(true);                 // moves without a button held reach the form too
  setFocusPolicy(Qt::StrongFocus);

  FTimerWake.setSingleShot(true);
  FTimerWake.setTimerType(Qt::PreciseTimer);
  connect(&FTimerWake, &QTimer::timeout, this, [this] { Pump(); });

  FHost.OnFrame = [this](const TRect& changed) { TakeFrame(changed); };
  FHost.OnCursor = [this](HCURSOR cursor) { ShowCursor(cursor); };
  // A worker handed work over: a queued call runs a pass on this widget's
  // thread. Posting an event is all that may happen here (any thread).
  FHost.SetOnWake([this] {
    QMetaObject::invokeMethod(
        this, [this] { Pump(); }, Qt::QueuedConnection);
  });
}

FormWidget::~FormWidget() {
  // After this no worker posts to the widget; calls already posted are
  // dropped with the QObject.
  FHost.SetOnWake(nullptr);
  FHost.OnFrame = nullptr;
  FHost.OnCursor = nullptr;
  OnFormResized = nullptr;
  OnCursorShown = nullptr;
}

void FormWidget::SetForm(TForm* form) {
  FHost.Show(form);
  updateGeometry();  // sizeHint is the form's size
  if (form && isVisible()) FHost.Resize(width(), height());
  // No cursor asked for yet (null here) leaves the widget's own.
  if (HCURSOR cursor = FHost.Cursor()) ShowCursor(cursor);
  ScheduleNextTimer();
}

void FormWidget::Refresh() {
  FHost.PaintPending();
  ScheduleNextTimer();
}

QSize FormWidget::sizeHint() const {
  return FHost.Width() > 0 ? QSize(FHost.Width(), FHost.Height()) : QSize(320, 200);
}

void FormWidget::Pump() {
  FHost.Pump(NowMs());
  ScheduleNextTimer();
}

void FormWidget::ScheduleNextTimer() {
  const std::optional<uint64_t> due = FHost.NextTimerDue();
  if (!due) {
    FTimerWake.stop();
    return;
  }
  const uint64_t now = NowMs();
  const uint64_t wait = *due > now ? *due - now : 0;
  FTimerWake.start(static_cast<int>(std::min<uint64_t>(wait, std::numeric_limits<int>::max())));
}

void FormWidget::TakeFrame(const TRect& changed) {
  const int w = FHost.Width(), h = FHost.Height();
  if (FFrame.width() != w || FFrame.height() != h) {
    // A new size: a new buffer, filled whole.
    FFrame = w > 0 && h > 0 ? QImage(w, h, QImage::Format_RGB32) : QImage();
    if (!FFrame.isNull()) FHost.CopyFrame({FFrame.bits(), w, h, static_cast<int>(FFrame.bytesPerLine()), plBGRA});
    update();
    return;
  }
  const TRect r = FHost.CopyFrame({FFrame.bits(), w, h, static_cast<int>(FFrame.bytesPerLine()), plBGRA}, changed);
  if (!r.IsEmpty()) update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void FormWidget::ShowCursor(HCURSOR cursor) {
  if (FCursorShown && FCursorShownHandle == cursor) return;
  FCursorShown = true;
  FCursorShownHandle = cursor;
  auto known = FCursors.find(cursor);
  if (known == FCursors.end()) known = FCursors.emplace(cursor, QtCursorOf(cursor)).first;
  setCursor(known->second);
  if (OnCursorShown) OnCursorShown(known->second);
}

void FormWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  const QRegion outside = QRegion(area).subtracted(FFrame.rect());
  for (const QRect& r : outside) painter.fillRect(r, Qt::black);  // beyond the form
  if (!FFrame.isNull()) painter.drawImage(area.topLeft(), FFrame, area);
  ++FFramesPainted;
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resize is false without a form (nothing to follow) or when the surface
  // cannot take the size (the form keeps its own).
  const QSize before(FHost.Width(), FHost.Height());
  if (FHost.Resize(width(), height()) && before != QSize(FHost.Width(), FHost.Height()) && OnFormResized) {
    OnFormResized(FHost.Width(), FHost.Height());
  }
  ScheduleNextTimer();
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const TShiftState shift = ShiftStateOf(event->modifiers());
  if (!(FHost.MousePos() == TPoint{p.x(), p.y()})) FHost.MouseMove(p.x(), p.y(), shift);
  FHost.MouseDown(p.x(), p.y(), MouseButtonOf(event->button()), shift);
  ScheduleNextTimer();
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt's second press of a double click.
  const QPoint p = event->position().toPoint();
  FHost.MouseDoubleDown(p.x(), p.y(), MouseButtonOf(event->button()), ShiftStateOf(event->modifiers()));
  ScheduleNextTimer();
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FHost.MouseUp(p.x(), p.y(), MouseButtonOf(event->button()), ShiftStateOf(event->modifiers()));
  ScheduleNextTimer();
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FHost.MouseMove(p.x(), p.y(), ShiftStateOf(event->modifiers()));
  ScheduleNextTimer();
}

void FormWidget::wheelEvent(QWheelEvent* event) {
  // Qt's angle delta is in eighths of a degree: 120 a notch, as WHEEL_DELTA.
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  const QPoint p = event->position().toPoint();
  FHost.MouseWheel(p.x(), p.y(), delta, ShiftStateOf(event->modifiers()));
  ScheduleNextTimer();
}

void FormWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (FHost.Buttons().Empty()) {
    FHost.MouseMove(-1, -1);
    ScheduleNextTimer();
  }
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const TShiftState shift = ShiftStateOf(event->modifiers());
  if (const WORD key = VirtualKeyOf(event->key())) FHost.KeyDown(key, shift);
  // The characters typed, as the platform's character messages (ASCII only).
  for (const QChar c : event->text()) {
    if (c.unicode() > 0 && c.unicode() < 0x80) FHost.Char(static_cast<char>(c.unicode()));
  }
  ScheduleNextTimer();
}

void FormWidget::keyReleaseEvent(QKeyEvent* event) {
  // Qt repeats a held key as release + press pairs; the platform repeats
  // presses only.
  if (event->isAutoRepeat()) return;
  if (const WORD key = VirtualKeyOf(event->key())) {
    FHost.KeyUp(key, ShiftStateOf(event->modifiers()));
    ScheduleNextTimer();
  }
}
