/*
 * Builds an overload lamp with its caption and a frequency readout, then passes the receiver's
 * values on to them. The section keeps no copy of either value: the clipping state lives in the
 * LED and is read back from there, and the frequency survives only as caption text.
 */
#include "IndicatorSection.h"

#include <cmath>
#include <cstdio>

namespace {
const TColor kReadoutBack = static_cast<TColor>(RGB(16, 24, 20));
const TColor kReadoutText = static_cast<TColor>(RGB(120, 255, 140));
const TColor kReadoutShadow = static_cast<TColor>(RGB(20, 90, 40));
const TColor kOverloadOn = clRed;
const TColor kOverloadOff = static_cast<TColor>(RGB(70, 20, 20));
}  // namespace

TIndicatorSection::TIndicatorSection(TForm* form, TWinControl* parent, int left, int top) {
  FLedCaption = new TLabel(form);
  FLedCaption->SetParent(parent);
  FLedCaption->SetTransparent(true);
  FLedCaption->Font()->SetColor(clSilver);
  FLedCaption->SetCaption("OVL");
  FLedCaption->SetBounds(left, top + 11, 28, 14);

  FLed = new TAutoLed(form);
  FLed->SetParent(parent);
  FLed->SetBounds(left + 32, top + 10, 16, 16);
  // The corners blend with whatever the section stands on.
  FLed->SetBColor(parent->Color());
  FLed->SetTrueColor(kOverloadOn);
  FLed->SetFalseColor(kOverloadOff);
  FLed->SetInterval(kBlinkMs);
  FLed->ChangeBlink(true);

  FReadout = new TDRLabel(form);
  FReadout->SetParent(parent);
  FReadout->SetAutoSize(false);
  FReadout->SetAlignment(taCenter);
  FReadout->SetColor(kReadoutBack);
  FReadout->Font()->SetName("Tahoma");
  FReadout->Font()->SetHeight(-20);
  FReadout->Font()->SetStyle({fsBold});
  FReadout->Font()->SetColor(kReadoutText);
  FReadout->SetShadowColor(kReadoutShadow);
  FReadout->SetDeep(2);
  FReadout->SetBorder(boLowered);
  // The readout takes what the LED's part leaves, 240 - 60 = 180 pixels, so the section ends
  // exactly at kWidth.
  FReadout->SetBounds(left + 60, top, kWidth - 60, kHeight);
  SetFrequency(0);
}

void TIndicatorSection::SetClipping(bool clipping) { FLed->ChangeValue(clipping); }

bool TIndicatorSection::Clipping() const { return FLed->Value(); }

std::string TIndicatorSection::FrequencyText(double hz) {
  // The finite test also catches NaN, which would slip through the magnitude comparison. Capped at
  // 1e12 Hz, the longest text is "-1000000000.000 kHz", well within buf.
  if (!std::isfinite(hz) || std::fabs(hz) > 1e12) return "--- kHz";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f kHz", hz / 1000);
  return buf;
}

void TIndicatorSection::SetFrequency(double hz) { FReadout->SetCaption(FrequencyText(hz)); }
