#pragma once

// Tokens of a Jet statement text. Private to the translator.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace db::jetsql::detail
{

enum class Tok : std::uint8_t {
    End,
    Ident,    // a name; `quoted` when it was written in brackets
    Keyword,  // see Kw
    Number,   // digits with an optional fraction and exponent
    String,   // a text literal, `text` holds its value with the doubled apostrophes undone
    Date,     // #...#, `text` holds what stands between the hashes
    Identity, // @@identity
    Punct,    // see `op`
};

enum class Kw : std::uint8_t {
    None,
    All,
    And,
    As,
    Asc,
    Between,
    By,
    Delete,
    Desc,
    Distinct,
    DistinctRow,
    Exists,
    False,
    From,
    Full,
    Group,
    Having,
    In,
    Inner,
    Insert,
    Into,
    Is,
    Join,
    Left,
    Like,
    Mod,
    Not,
    Null,
    On,
    Or,
    Order,
    Outer,
    Right,
    Select,
    Set,
    Top,
    True,
    Union,
    Update,
    Values,
    Where,
};

// Punctuation, by the characters it is written with.
enum class Op : std::uint8_t {
    None,
    LParen,
    RParen,
    Comma,
    Dot,
    Star,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Plus,
    Minus,
    Slash,
    Backslash,
    Amp,
    Semicolon,
};

struct Token {
    Tok type = Tok::End;
    Kw kw = Kw::None;
    Op op = Op::None;
    bool quoted = false;
    qsizetype pos = 0; // offset in the statement text, for messages
    QStringView view;  // the token as written (the name for identifiers, inside the brackets)
    QString text;      // decoded value of String and Date tokens
};

// Raises db::Error with the given number and a description naming where in the text it happened.
[[noreturn]] void raise(int number, const QString& description);
[[noreturn]] void syntax(const QString& what, const Token& near);

// Splits the text into tokens; the last one is End. Throws db::Error (syntax) on a character or
// literal that cannot start a token, such as an unterminated text literal.
std::vector<Token> tokenize(QStringView text);

} // namespace db::jetsql::detail
