// The inverse DCT of the JPEG decoder, in 32-bit integers.
//
// Format notes: the 2-D inverse transform of a block is
//   s(x, y) = 1/4 sum_u sum_v C(u) C(v) F(u, v) cos((2x+1)u pi/16) cos((2y+1)v pi/16)
// with C(0) = 1/sqrt(2) and C(k) = 1 otherwise. It is done as eight 1-D
// transforms p(n) = sum_k C(k) F(k) cos((2n+1)k pi/16) down the columns,
// then eight along the rows, and the 1/4 at the end. Each 1-D transform
// splits into an even part (k = 0, 2, 4, 6), the same for n and 7 - n, and
// an odd part (k = 1, 3, 5, 7), which changes sign between them:
//   p(n) = e(n) + o(n),  p(7 - n) = e(n) - o(n),  n = 0..3.
// In the even part cos((2n+1)4 pi/16) = +-1/sqrt(2) and C(0) = 1/sqrt(2), so
// F(0) and F(4) enter as (F0 +- F4)/sqrt(2), and F(2), F(6) through
// cos(pi/8) and cos(3 pi/8). The odd part is the 4 x 4 product with the
// cosines of odd multiples of pi/16, each folded into the first quadrant.
#include "images/jpeg/jpeg_internal.h"

namespace {

// round(8192 x cos(k pi/16)).
constexpr int kConstBits = 13;
constexpr int32_t kC1 = 8035;
constexpr int32_t kC2 = 7568;
constexpr int32_t kC3 = 6811;
constexpr int32_t kC4 = 5793;  // also 8192 / sqrt(2)
constexpr int32_t kC5 = 4551;
constexpr int32_t kC6 = 3135;
constexpr int32_t kC7 = 1598;

// Fraction bits kept between the column and the row pass.
constexpr int kPass1Bits = 2;
// The row pass removes the constants' scale, the kept fraction bits and
// the factor 1/4.
constexpr int kPass2Shift = kConstBits + kPass1Bits + 2;
constexpr int32_t kLevelShift = 128;
constexpr int32_t kMaxSample = 255;

// One 1-D transform of in[0], in[step], ... in[7 step]; out[n] = p(n)
// scaled by 2^kConstBits. With inputs within L in magnitude, every sum
// stays within 5.3 x 8192 x L. Inputs from kSize on are zero and not
// read.
template <int kSize>
inline void Transform(const int32_t* in, int step, int32_t* out) {
  const int32_t f0 = in[0], f1 = in[step], f2 = in[2 * step], f3 = in[3 * step];
  const int32_t f4 = kSize > 4 ? in[4 * step] : 0, f5 = kSize > 5 ? in[5 * step] : 0,
                f6 = kSize > 6 ? in[6 * step] : 0, f7 = kSize > 7 ? in[7 * step] : 0;
  const int32_t t0 = (f0 + f4) * kC4, t1 = (f0 - f4) * kC4;
  const int32_t r0 = f2 * kC2 + f6 * kC6, r1 = f2 * kC6 - f6 * kC2;
  const int32_t e0 = t0 + r0, e3 = t0 - r0, e1 = t1 + r1, e2 = t1 - r1;
  const int32_t o0 = f1 * kC1 + f3 * kC3 + f5 * kC5 + f7 * kC7;
  const int32_t o1 = f1 * kC3 - f3 * kC7 - f5 * kC1 - f7 * kC5;
  const int32_t o2 = f1 * kC5 - f3 * kC1 + f5 * kC7 + f7 * kC3;
  const int32_t o3 = f1 * kC7 - f3 * kC5 + f5 * kC3 - f7 * kC1;
  out[0] = e0 + o0;
  out[7] = e0 - o0;
  out[1] = e1 + o1;
  out[6] = e1 - o1;
  out[2] = e2 + o2;
  out[5] = e2 - o2;
  out[3] = e3 + o3;
  out[4] = e3 - o3;
}

// Most samples are in range: one unsigned comparison finds them.
inline uint8_t ClampSample(int32_t v) {
  if (static_cast<uint32_t>(v) <= static_cast<uint32_t>(kMaxSample)) return static_cast<uint8_t>(v);
  return static_cast<uint8_t>(v < 0 ? 0 : kMaxSample);
}

constexpr int kPass1Shift = kConstBits - kPass1Bits;
constexpr int32_t kPass1Round = 1 << (kPass1Shift - 1);
constexpr int32_t kPass2Round = (1 << (kPass2Shift - 1)) + (kLevelShift << kPass2Shift);

// Coefficients within kJpegCoefficientLimit (2^11) give column sums within
// 2^26.5 and row inputs within 2^15.5, so row sums stay within 2^31. Only
// the top-left kSize x kSize coefficients may be non-zero: the other
// columns are zero after the column pass and the rows' inputs from kSize
// on too.
template <int kSize>
void InverseDct(const int32_t* coefficients, uint8_t* out, size_t stride) {
  int32_t columns[kJpegBlockSize];  // after the column pass, row-major
  for (int u = 0; u < kSize; ++u) {
    const int32_t* column = coefficients + u;
    // A column with only its first coefficient is flat: p(n) = F0 / sqrt(2).
    int32_t rest = 0;
    for (int v = 1; v < kSize; ++v) rest |= column[8 * v];
    if (rest == 0) {
      const int32_t flat = (column[0] * kC4 + kPass1Round) >> kPass1Shift;
      for (int y = 0; y < 8; ++y) columns[y * 8 + u] = flat;
      continue;
    }
    int32_t p[8];
    Transform<kSize>(column, 8, p);
    for (int y = 0; y < 8; ++y) columns[y * 8 + u] = (p[y] + kPass1Round) >> kPass1Shift;
  }
  for (int y = 0; y < 8; ++y) {
    int32_t p[8];
    Transform<kSize>(columns + y * 8, 1, p);
    uint8_t* row = out + y * stride;
    for (int x = 0; x < 8; ++x) row[x] = ClampSample((p[x] + kPass2Round) >> kPass2Shift);
  }
}

// Reduced transforms, for a picture decoded at 1/2 or 1/4 of its size: a
// block becomes N x N samples (N = 4 or 2), each the mean of the r x r
// samples (r = 8 / N) of the full transform it stands for. The mean of
// cos((2n+1)k pi/16) over r neighbouring n is the cosine at their centre,
// cos((2m+1)k pi/(2N)), times D(k) = sin(r k pi/16) / (r sin(k pi/16)), so
// each 1-D pass is p(m) = sum_k C(k) D(k) F(k) cos((2m+1)k pi/(2N)) over
// all eight k: the exact mean, before rounding.
// kReducedN[m][k] = round(8192 x C(k) x D(k) x cos((2m+1)k pi/(2N))).
constexpr int kHalfSide = 4;
constexpr int kQuarterSide = 2;
constexpr int32_t kReduced4[kHalfSide][8] = {{kC4, 7423, 5352, 2607, 0, -1742, -2217, -1477},
                                             {kC4, 3075, -5352, -6293, 0, 4205, 2217, -612},
                                             {kC4, -3075, -5352, 6293, 0, -4205, 2217, 612},
                                             {kC4, -7423, 5352, -2607, 0, 1742, -2217, 1477}};
constexpr int32_t kReduced2[kQuarterSide][8] = {{kC4, 5249, 0, -1843, 0, 1232, 0, -1044},
                                                {kC4, -5249, 0, 1843, 0, -1232, 0, 1044}};

// Each row of the matrices adds up to less than 2^15 in magnitude, so with
// coefficients within 2^11 column sums stay within 2^26 and row sums
// within 2^30. Only the top-left kSpan x kSpan coefficients are read (the
// others are zero).
template <int kSide, int kSpan>
void ReducedInverseDct(const int32_t* coefficients, const int32_t (&matrix)[kSide][8], uint8_t* out,
                       size_t stride) {
  int32_t columns[kSide * kSpan];  // after the column pass, row-major
  for (int u = 0; u < kSpan; ++u) {
    for (int y = 0; y < kSide; ++y) {
      int32_t sum = 0;
      for (int v = 0; v < kSpan; ++v) sum += matrix[y][v] * coefficients[v * 8 + u];
      columns[y * kSpan + u] = (sum + kPass1Round) >> kPass1Shift;
    }
  }
  for (int y = 0; y < kSide; ++y) {
    uint8_t* row = out + y * stride;
    for (int x = 0; x < kSide; ++x) {
      int32_t sum = 0;
      for (int u = 0; u < kSpan; ++u) sum += matrix[x][u] * columns[y * kSpan + u];
      row[x] = ClampSample((sum + kPass2Round) >> kPass2Shift);
    }
  }
}

// The sample of a block whose only coefficient is dc: every column, then
// every row, is flat.
inline uint8_t FlatSample(int32_t dc) {
  const int32_t column = (dc * kC4 + kPass1Round) >> kPass1Shift;
  return ClampSample((column * kC4 + kPass2Round) >> kPass2Shift);
}

void FillSquare(uint8_t sample, int side, uint8_t* out, size_t stride) {
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) out[y * stride + x] = sample;
  }
}

// Both passes of a block whose only coefficient is dc: every column, then
// every row, is flat.
void InverseDctFlat(int32_t dc, uint8_t* out, size_t stride) { FillSquare(FlatSample(dc), 8, out, stride); }

// The last zig-zag index whose coefficients all lie in the top-left 4 x 4,
// and 6 x 6: the diagonals of the zig-zag order end at 0, 2, 5, 9, 14, 20.
constexpr int kLastWithin4 = 9;
constexpr int kLastWithin6 = 20;

}  // namespace

void JpegInverseDct(const int32_t* coefficients, int last, uint8_t* out, size_t stride) {
  if (last == 0) {
    InverseDctFlat(coefficients[0], out, stride);
  } else if (last <= kLastWithin4) {
    InverseDct<4>(coefficients, out, stride);
  } else if (last <= kLastWithin6) {
    InverseDct<6>(coefficients, out, stride);
  } else {
    InverseDct<8>(coefficients, out, stride);
  }
}

void JpegInverseDctScaled(const int32_t* coefficients, int last, uint32_t scaleShift, uint8_t* out,
                          size_t stride) {
  switch (scaleShift) {
    case 0: JpegInverseDct(coefficients, last, out, stride); return;
    case 1:
      if (last == 0) {
        FillSquare(FlatSample(coefficients[0]), kHalfSide, out, stride);
      } else if (last <= kLastWithin4) {
        ReducedInverseDct<kHalfSide, 4>(coefficients, kReduced4, out, stride);
      } else {
        ReducedInverseDct<kHalfSide, 8>(coefficients, kReduced4, out, stride);
      }
      return;
    case 2:
      if (last == 0) {
        FillSquare(FlatSample(coefficients[0]), kQuarterSide, out, stride);
      } else if (last <= kLastWithin4) {
        ReducedInverseDct<kQuarterSide, 4>(coefficients, kReduced2, out, stride);
      } else {
        ReducedInverseDct<kQuarterSide, 8>(coefficients, kReduced2, out, stride);
      }
      return;
    default: *out = FlatSample(coefficients[0]); return;  // 1/8: the block's mean
  }
}
