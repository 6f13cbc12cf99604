// The value logic of the numeric edit field: notation, range, steps,
// parsing, formatting and the typed-character filter. It owns no window:
// the text lives wherever ReadValueText/WriteValueText put it (the edit control in the
// front end, a plain string in CNumericText).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum NumericMode : int32_t {
  NumericInteger = 0,  // "%0.0f" written, "%d" read
  NumericFloat = 1,    // "%0.*f" written, atof read
  NumericHex = 2,      // "%X" written and read
};

class CNumericValue {
 public:
  virtual ~CNumericValue() = default;

  // Configuration: takes effect at once, never rewrites the text.
  void SetMode(NumericMode mode);
  void SetMaximum(double maximum) { m_maximum = maximum; }
  void SetMinimum(double minimum) { m_minimum = minimum; }
  void SetStep(double step) { m_step = step; }
  void SetPageStep(double pageStep) { m_pageStep = pageStep; }
  void SetDecimals(uint16_t decimals) { m_decimals = decimals; }
  NumericMode GetMode() const { return m_mode; }
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }
  double GetStep() const { return m_step; }
  double GetPageStep() const { return m_pageStep; }
  uint16_t GetDecimals() const { return m_decimals; }

  // The range rule; every limiting of a value goes through here. The range
  // holds only while minimum and maximum differ; NaN gives the minimum.
  virtual double Clamp(double value) const;

  // Limits the value, formats it in the mode's notation and writes the text.
  void SetValue(double value);
  // Reads the text as typed (no range applied); empty text reads as 0.
  double GetValue() const;

  // The text SetValue would write for this value (range applied).
  std::string FormatValue(double value) const;
  // The value GetValue reads from this text.
  double ParseText(std::string_view text) const;

  // Whether a typed character passes the mode's filter (codes below 32,
  // such as Backspace and the Ctrl+C/V/X codes, always pass).
  bool AcceptsChar(uint32_t ch) const;

  // The arrow-key step: Up adds, Down subtracts the step, or the page step
  // while Shift or Ctrl is held. The value is read from the text as typed.
  void StepUp(bool modifier) { SetValue(GetValue() + (modifier ? m_pageStep : m_step)); }
  void StepDown(bool modifier) { SetValue(GetValue() - (modifier ? m_pageStep : m_step)); }

 protected:
  virtual std::string ReadValueText() const = 0;
  virtual void WriteValueText(const std::string& text) = 0;

 private:
  double m_pageStep = 10.0;
  NumericMode m_mode = NumericInteger;
  double m_minimum = 0.0;
  double m_maximum = 0.0;
  uint16_t m_decimals = 2;
  double m_step = 1.0;
};

// The value logic with its text in a plain string.
class CNumericText : public CNumericValue {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

 protected:
  std::string ReadValueText() const override { return m_text; }
  void WriteValueText(const std::string& text) override { m_text = text; }

 private:
  std::string m_text;
};

// Decimal and hexadecimal readings in the manner of "%d", atof and "%X",
// independent of the locale and defined for every text: leading blanks and a
// sign are allowed, reading stops at the first character that does not fit,
// a text with no number reads as 0. "%d" saturates at the 32-bit limits,
// "%X" wraps like a 32-bit unsigned scan.
int32_t scan_decimal_int(std::string_view text);
int32_t scan_hex_int(std::string_view text);
double scan_float(std::string_view text);

// "%0.*f" and "%e" conversions with '.' as the decimal separator.
std::string format_fixed(double value, int decimals);
std::string format_exponent(double value);

// A double truncated toward zero into 32 bits; NaN gives 0 and values
// beyond the range saturate, so the conversion is always defined.
int32_t truncate_to_int32(double value);
