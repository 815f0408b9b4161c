/*
 * Compiles a pattern once into tokens and matches names against them. The constructor turns each
 * run of stars, each ?, each # and each bracket list into one token and every other character into
 * a literal. Matches then walks the tokens and the name together, keeps only the latest star as
 * its fall-back point, and asks matchSet about bracket tokens.
 */
#include "Wildcard.h"

Wildcard::Wildcard(const QString &pattern) : m_pattern(pattern)
{
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            // Runs of stars are one star: keeps the matcher linear in the name.
            if (m_tokens.isEmpty() || m_tokens.last().kind != Token::Any)
                m_tokens.append(Token{Token::Any, {}});
        } else if (c == u'?') {
            m_tokens.append(Token{Token::One, {}});
        } else if (c == u'#') {
            m_tokens.append(Token{Token::Digit, {}});
        } else if (c == u'[') {
            // The search for ']' skips a leading '!', yet a ']' right after that '!' or right
            // after '[' still closes the bracket: "[]" matches no character and "[!]" matches any.
            const int close = int(pattern.indexOf(u']', i + 1 + (i + 1 < n && pattern[i + 1] == u'!' ? 1 : 0)));
            if (close < 0) { // an unclosed bracket stands for itself
                m_tokens.append(Token{Token::Literal, c});
                continue;
            }
            Token t{Token::Set, {}};
            int j = i + 1;
            if (j < close && pattern[j] == u'!')
                t.negated = true, ++j;
            while (j < close) {
                const QChar from = pattern[j];
                // A dash forms a range only between two characters inside the brackets, so "[a-]"
                // holds 'a' and '-'. A reversed range such as "[z-a]" matches nothing.
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    t.ranges.append({from, pattern[j + 2]});
                    j += 3;
                } else {
                    t.ranges.append({from, from});
                    ++j;
                }
            }
            m_tokens.append(t);
            i = close;
        } else {
            m_tokens.append(Token{Token::Literal, c});
        }
    }
}

bool Wildcard::matchSet(const Token &t, QChar c) const
{
    bool in = false;
    for (const auto &[from, to] : t.ranges)
        if (c >= from && c <= to) {
            in = true;
            break;
        }
    return in != t.negated;
}

bool Wildcard::Matches(const QString &name) const
{
    // Greedy matching with one back-track point at the last star: linear for practical patterns.
    const int nt = int(m_tokens.size()), nn = int(name.size());
    int t = 0, s = 0, starT = -1, starS = 0;
    while (s < nn) {
        if (t < nt && m_tokens[t].kind != Token::Any) {
            const Token &tok = m_tokens[t];
            const QChar c = name[s];
            bool ok = false;
            switch (tok.kind) {
            case Token::Literal: ok = c == tok.ch; break;
            case Token::One: ok = true; break;
            case Token::Digit: ok = c >= u'0' && c <= u'9'; break;
            case Token::Set: ok = matchSet(tok, c); break;
            case Token::Any: break;
            }
            if (ok) {
                ++t, ++s;
                continue;
            }
        } else if (t < nt) { // a star: first try matching nothing
            starT = t++;
            starS = s;
            continue;
        }
        // On a mismatch with no star before it, the match fails. Otherwise the latest star
        // swallows one more name character and the tokens after it try again. Example: for "a*c"
        // on "abc", 'c' fails on 'b', the star takes 'b', and then 'c' matches.
        if (starT < 0)
            return false;
        t = starT + 1;
        s = ++starS;
    }
    while (t < nt && m_tokens[t].kind == Token::Any)
        ++t;
    return t == nt;
}
