#!/usr/bin/env python3
"""Times the sum of the amounts in a file (one decimal text a line) with Python's decimal module.

Usage: decimal_sum_python.py <amounts-file> [repetitions]
Prints "<best seconds per sum> <sum>", the sum in plain text. The context is the one of base::Decimal:
38 digits, banker's rounding (no sum of two-place amounts needs it).
"""
import decimal
import sys
import time


def main():
    with open(sys.argv[1]) as f:
        amounts = [decimal.Decimal(line) for line in f]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    decimal.setcontext(decimal.Context(prec=38, rounding=decimal.ROUND_HALF_EVEN))
    best = None
    total = decimal.Decimal(0)
    for _ in range(repetitions):
        start = time.perf_counter()
        total = decimal.Decimal(0)
        for amount in amounts:
            total += amount
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    text = format(total, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    print(f"{best:.6f} {text}")


if __name__ == "__main__":
    main()
