// Exact orientation and in-circle signs. A quick floating-point evaluation
// decides whenever its error bound allows; otherwise the determinant is
// evaluated exactly as a sum of non-overlapping doubles (an expansion).
#include "Delaunay.h"

#include <cmath>
#include <vector>

namespace {

using Expansion = std::vector<double>;

constexpr double kEpsilon = 0x1p-53;  // half a unit in the last place of 1
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// Adds b to an expansion kept in increasing order of magnitude, dropping
// zero parts; the sum stays exact.
void Grow(Expansion& e, double b) {
  // In place: a part is written no later than the slot it was read from.
  std::size_t kept = 0;
  double q = b;
  for (std::size_t i = 0; i < e.size(); ++i) {
    const double part = e[i];
    const double sum = q + part;
    const double bVirtual = sum - q;
    const double aVirtual = sum - bVirtual;
    const double error = (q - aVirtual) + (part - bVirtual);
    if (error != 0) e[kept++] = error;
    q = sum;
  }
  e.resize(kept);
  if (q != 0) e.push_back(q);
}

Expansion Sum(Expansion e, const Expansion& f) {
  e.reserve(e.size() + f.size());
  for (double part : f) Grow(e, part);
  return e;
}

Expansion Negate(Expansion e) {
  for (double& part : e) part = -part;
  return e;
}

Expansion Product(const Expansion& e, const Expansion& f) {
  Expansion out;
  out.reserve(2 * e.size() * f.size());
  for (double a : e)
    for (double b : f) {
      const double p = a * b;
      Grow(out, std::fma(a, b, -p));
      Grow(out, p);
    }
  return out;
}

Expansion Difference(double a, double b) {
  Expansion e;
  Grow(e, a);
  Grow(e, -b);
  return e;
}

int Sign(const Expansion& e) {
  // The last part carries the largest magnitude and so the sign of the sum.
  if (e.empty()) return 0;
  return e.back() > 0 ? 1 : -1;
}

int SignOf(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int OrientExact(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c) {
  const Expansion acx = Difference(a.x, c.x), acy = Difference(a.y, c.y);
  const Expansion bcx = Difference(b.x, c.x), bcy = Difference(b.y, c.y);
  return Sign(Sum(Product(acx, bcy), Negate(Product(acy, bcx))));
}

int InCircleExact(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c,
                  const DelaunayPoint& d) {
  const Expansion adx = Difference(a.x, d.x), ady = Difference(a.y, d.y);
  const Expansion bdx = Difference(b.x, d.x), bdy = Difference(b.y, d.y);
  const Expansion cdx = Difference(c.x, d.x), cdy = Difference(c.y, d.y);
  const auto cross = [](const Expansion& px, const Expansion& py, const Expansion& qx,
                        const Expansion& qy) {
    return Sum(Product(px, qy), Negate(Product(py, qx)));
  };
  const auto lift = [](const Expansion& px, const Expansion& py) {
    return Sum(Product(px, px), Product(py, py));
  };
  Expansion det = Product(lift(adx, ady), cross(bdx, bdy, cdx, cdy));
  det = Sum(det, Product(lift(bdx, bdy), cross(cdx, cdy, adx, ady)));
  det = Sum(det, Product(lift(cdx, cdy), cross(adx, ady, bdx, bdy)));
  return Sign(det);
}

}  // namespace

int SignOfExactSum(std::initializer_list<double> terms) {
  Expansion sum;
  for (double t : terms) Grow(sum, t);
  return Sign(sum);
}

int Orient2d(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return SignOf(det);
  return OrientExact(a, b, c);
}

int InCircle(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c,
             const DelaunayPoint& d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) +
                     clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = kInCircleBound * permanent;
  if (det > bound || -det > bound) return SignOf(det);
  return InCircleExact(a, b, c, d);
}
