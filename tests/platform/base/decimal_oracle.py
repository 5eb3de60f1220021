#!/usr/bin/env python3
"""Reference results for DecimalTest, computed with Python's decimal module.

Reads lines "<op> <mode> <a> <b>" from the file named by the first argument and writes one line
"<result> <condition>" per input line to standard output. The context has 38 digits and the exponent range
of base::Decimal (mantissa exponents -128 ... 127). Results are plain text without exponent or trailing
zeros; conditions: "-" exact, "P" rounded, "U" rounded to zero, "O" overflow, "Z" division by zero.
"""
import decimal
import sys

MODES = {
    "plain": decimal.ROUND_HALF_UP,
    "down": decimal.ROUND_FLOOR,
    "up": decimal.ROUND_CEILING,
    "bankers": decimal.ROUND_HALF_EVEN,
}


def context(mode):
    # Emin - prec + 1 = -128 (smallest exponent), Emax = 127 + 37 (largest adjusted exponent).
    return decimal.Context(prec=38, rounding=MODES[mode], Emin=-91, Emax=164, clamp=0, traps=[])


def plain(d):
    if d.is_zero():
        return "0"
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def evaluate(op, ctx, a, b):
    if op == "text":
        ctx.clear_flags()
        r = ctx.create_decimal(a)
        if ctx.flags[decimal.Overflow] or (r.is_zero() and ctx.flags[decimal.Inexact]):
            return "NaN", "-"
        return plain(r), "-"
    if op == "cmp":
        return str(int(a.compare(b))), "-"
    if op == "round":
        scale = int(b)
        if a.as_tuple().exponent >= -scale:
            r = a
        else:
            r = a.quantize(decimal.Decimal(1).scaleb(-scale),
                           rounding=ctx.rounding,
                           context=decimal.Context(prec=200, Emin=-999, Emax=999))
        return plain(r), "-"
    ctx.clear_flags()
    r = {
        "add": ctx.add,
        "sub": ctx.subtract,
        "mul": ctx.multiply,
        "div": ctx.divide,
        "pow10": lambda x, y: ctx.scaleb(x, y),
    }[op](a, b)
    flags = ctx.flags
    if flags[decimal.DivisionByZero] or flags[decimal.InvalidOperation]:
        return "NaN", "Z"
    if flags[decimal.Overflow]:
        return "NaN", "O"
    if r.is_zero() and flags[decimal.Inexact]:
        return "NaN", "U"
    return plain(r), "P" if flags[decimal.Inexact] else "-"


def main():
    contexts = {mode: context(mode) for mode in MODES}
    out = []
    with open(sys.argv[1]) as f:
        for line in f:
            op, mode, a, b = line.split()
            if op == "text":
                result, condition = evaluate(op, contexts[mode], a, None)
            else:
                result, condition = evaluate(op, contexts[mode], decimal.Decimal(a), decimal.Decimal(b))
            out.append(f"{result} {condition}\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
