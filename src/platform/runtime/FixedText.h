// A text of fixed length, as the original's records kept them: it always
// holds exactly N characters. A shorter value is padded with blanks on the
// right, a longer one is cut, at every assignment, so no caller can leave a
// record field of the wrong length.
#pragma once

#include <QString>

namespace vb {

template <int N>
class FixedText {
public:
    static constexpr int length = N;

    FixedText() : text_(N, QLatin1Char(' ')) {}
    FixedText(const QString& text) { assign(text); }  // NOLINT: assigned like a text
    FixedText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }

    operator const QString&() const { return text_; }  // NOLINT: read like a text
    const QString& text() const { return text_; }
    // Without white space at either end, as the labels show it.
    QString trimmed() const { return text_.trimmed(); }

    bool operator==(const FixedText&) const = default;

private:
    void assign(const QString& text)
    {
        text_ = text.left(N);
        if (text_.size() < N)
            text_.append(QString(N - text_.size(), QLatin1Char(' ')));
    }

    QString text_;
};

}  // namespace vb
