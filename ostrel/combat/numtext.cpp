// numtext.cpp -- exact decimal printing and correctly rounded decimal reading of doubles, on a
// small unsigned big integer, so no C runtime's printf or strtod decides a layout's bytes.
#include "numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ostrel {

namespace {

// An unsigned integer of any size: 32-bit limbs, lowest first, no leading zero limbs.
class Big {
public:
    Big() = default;
    explicit Big(uint64_t v) {
        while (v) {
            limbs_.push_back(uint32_t(v));
            v >>= 32;
        }
    }

    bool zero() const { return limbs_.empty(); }

    size_t bits() const {
        if (limbs_.empty()) return 0;
        uint32_t top = limbs_.back();
        size_t n = 0;
        while (top) {
            ++n;
            top >>= 1;
        }
        return (limbs_.size() - 1) * 32 + n;
    }

    bool bit(size_t i) const {
        size_t limb = i / 32;
        return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u);
    }

    void mul_small(uint32_t m) {
        uint64_t carry = 0;
        for (uint32_t& l : limbs_) {
            uint64_t v = uint64_t(l) * m + carry;
            l = uint32_t(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(uint32_t(carry));
        trim();
    }

    void add_small(uint32_t a) {
        uint64_t carry = a;
        for (size_t i = 0; carry && i < limbs_.size(); ++i) {
            uint64_t v = uint64_t(limbs_[i]) + carry;
            limbs_[i] = uint32_t(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(uint32_t(carry));
    }

    void mul_pow10(long n) {
        for (; n >= 9; n -= 9) mul_small(1000000000u);
        static const uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (n > 0) mul_small(small[n]);
    }

    Big shifted_left(size_t n) const {
        Big r;
        if (zero()) return r;
        size_t whole = n / 32, part = n % 32;
        r.limbs_.assign(whole, 0);
        uint32_t carry = 0;
        for (uint32_t l : limbs_) {
            r.limbs_.push_back(part ? (l << part) | carry : l);
            carry = part ? l >> (32 - part) : 0;
        }
        if (carry) r.limbs_.push_back(carry);
        return r;
    }

    Big shifted_right(size_t n) const {
        Big r;
        size_t whole = n / 32, part = n % 32;
        if (whole >= limbs_.size()) return r;
        for (size_t i = whole; i < limbs_.size(); ++i) {
            uint32_t lo = limbs_[i] >> part;
            uint32_t hi = (part && i + 1 < limbs_.size()) ? limbs_[i + 1] << (32 - part) : 0;
            r.limbs_.push_back(lo | hi);
        }
        r.trim();
        return r;
    }

    int compare(const Big& o) const {
        if (limbs_.size() != o.limbs_.size()) return limbs_.size() < o.limbs_.size() ? -1 : 1;
        for (size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != o.limbs_[i]) return limbs_[i] < o.limbs_[i] ? -1 : 1;
        return 0;
    }

    // this -= o, for o <= this.
    void subtract(const Big& o) {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t v = int64_t(limbs_[i]) - borrow - (i < o.limbs_.size() ? int64_t(o.limbs_[i]) : 0);
            borrow = v < 0;
            limbs_[i] = uint32_t(v + (borrow ? (int64_t(1) << 32) : 0));
        }
        trim();
    }

    // Decimal digits, "0" for zero.
    std::string decimal() const {
        if (zero()) return "0";
        std::vector<uint32_t> work = limbs_;
        std::string out;
        while (!work.empty()) {
            uint64_t rem = 0;
            for (size_t i = work.size(); i-- > 0;) {
                uint64_t cur = (rem << 32) | work[i];
                work[i] = uint32_t(cur / 1000000000u);
                rem = cur % 1000000000u;
            }
            while (!work.empty() && work.back() == 0) work.pop_back();
            for (int k = 0; k < 9; ++k) {
                out += char('0' + rem % 10);
                rem /= 10;
                if (work.empty() && rem == 0) break;
            }
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

// The double nearest to mant x 2^exp2 (ties to even), `sticky` telling that the true value is
// a little more than that. mant is not 0.
double Compose(uint64_t mant, long exp2, bool sticky) {
    while (!(mant >> 63)) {
        mant <<= 1;
        --exp2;
    }
    long top = exp2 + 63;  // the value lies in [2^top, 2^(top+1))
    if (top > 1023) return HUGE_VAL;
    long keep = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (keep <= 0) {
        // Below half the smallest subnormal unless exactly at it with more to follow.
        if (keep == 0 && (mant << 1 || sticky)) return std::ldexp(1.0, -1074);
        return 0.0;
    }
    int drop = int(64 - keep);
    uint64_t kept = mant >> drop;
    uint64_t rest = mant & ((uint64_t(1) << drop) - 1);
    uint64_t half = uint64_t(1) << (drop - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1)))) ++kept;
    return std::ldexp(double(kept), int(exp2 + drop));
}

bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    bool negative = std::signbit(value);
    int exp2 = 0;
    double fraction = std::frexp(std::fabs(value), &exp2);  // |value| = fraction x 2^exp2
    // The magnitude as a 53-bit integer times a power of two, exactly.
    uint64_t mant = uint64_t(std::ldexp(fraction, 53));
    long shift = long(exp2) - 53;
    Big scaled(mant);
    scaled.mul_pow10(decimals);
    Big units;  // the magnitude in units of the last printed decimal, rounded
    if (shift >= 0) {
        units = scaled.shifted_left(size_t(shift));
    } else {
        size_t down = size_t(-shift);
        units = scaled.shifted_right(down);
        // Half a unit or more rounds up; an exact half thus goes away from zero.
        if (scaled.bit(down - 1)) units.add_small(1);
    }
    std::string digits = units.decimal();
    if (digits.size() < size_t(decimals) + 1) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - size_t(decimals), 1, '.');
    return negative ? "-" + digits : digits;
}

double ReadDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && Space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    Big digits;
    long exp10 = 0;  // the value is digits x 10^exp10
    bool any = false, nonzero = false;
    long significant = 0;
    bool sticky = false;  // nonzero digits beyond what is kept
    // 800 significant digits decide the nearest double of any decimal; later nonzero digits
    // only count as "a little more".
    constexpr long kKeep = 800;
    auto take = [&](char c, bool after_point) {
        any = true;
        if (c != '0') nonzero = true;
        if (!nonzero) {
            if (after_point) --exp10;
            return;
        }
        if (significant < kKeep) {
            digits.mul_small(10);
            digits.add_small(uint32_t(c - '0'));
            ++significant;
            if (after_point) --exp10;
        } else {
            if (c != '0') sticky = true;
            if (!after_point) ++exp10;
        }
    };
    for (; i < text.size() && Digit(text[i]); ++i) take(text[i], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && Digit(text[i]); ++i) take(text[i], true);
    }
    if (!any) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool eneg = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) eneg = text[j++] == '-';
        if (j < text.size() && Digit(text[j])) {
            long e = 0;
            for (; j < text.size() && Digit(text[j]); ++j) e = std::min(e * 10 + (text[j] - '0'), 100000L);
            exp10 += eneg ? -e : e;
        }
    }
    double sign = negative ? -1.0 : 1.0;
    if (digits.zero()) return sign * 0.0;
    // digits has `significant` decimal digits: the value lies below 10^(significant + exp10).
    if (significant + exp10 > 310) return sign * HUGE_VAL;
    if (significant + exp10 < -330) return sign * 0.0;
    // value = a / m with a = digits x 10^max(exp10, 0), m = 10^max(-exp10, 0); the quotient is
    // taken to 64 bits: q = floor(a x 2^s / m) with s chosen so that 2^62 < q < 2^64.
    Big a = digits, m(1);
    if (exp10 > 0) a.mul_pow10(exp10);
    if (exp10 < 0) m.mul_pow10(-exp10);
    long s = 63 + long(m.bits()) - long(a.bits());
    Big num = s > 0 ? a.shifted_left(size_t(s)) : a;
    Big den = s < 0 ? m.shifted_left(size_t(-s)) : m;
    uint64_t q = 0;
    for (int b = 63; b >= 0; --b) {
        Big part = den.shifted_left(size_t(b));
        if (part.compare(num) <= 0) {
            num.subtract(part);
            q |= uint64_t(1) << b;
        }
    }
    return sign * Compose(q, -s, sticky || !num.zero());
}

}  // namespace ostrel
