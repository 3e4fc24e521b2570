/*
 * Draws one small vector sign per command by filling and stroking shapes laid out on a 16 by 16
 * unit grid, with v growing downwards. DrawToolPicture wraps the graphics context in a CPen16,
 * which turns grid units into pixels and applies the fading, then switches on the command and
 * issues that sign's shapes back to front. Pen and brush live in the context and stay set until
 * replaced, so a case must set those its shapes use before drawing and clear the one it does not
 * want. Later shapes paint over earlier ones, so the order of calls within a case is part of the
 * picture.
 */
#include "app/ToolBarPictures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "doc/CommandIds.h"

namespace {

// Drawing in a 16-unit square, scaled to the button's picture.
class CPen16 {
public:
    // k_ is pixels per unit: a side of 24 gives 1.5, so unit 8 lands 12 pixels from the picture's
    // corner. Fading is only a lower alpha, 90 of 255, so the bar's background shows through and
    // the hues stay the same.
    CPen16(wxGraphicsContext& gc, double x, double y, double side, bool faded)
        : gc_(gc), x_(x), y_(y), k_(side / 16.0), alpha_(faded ? 90 : 255) {}

    // Takes 0xRRGGBB and adds the alpha, so a colour has to come through here to fade with a
    // disabled button.
    wxColour C(unsigned rgb) const {
        return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha_);
    }
    // X and Y place a point and include the picture's origin; L scales a length and must not
    // include it.
    double X(double u) const { return x_ + u * k_; }
    double Y(double u) const { return y_ + u * k_; }
    double L(double u) const { return u * k_; }

    // The width is in units but never goes below one pixel: 0.8 at a side of 16 is raised to 1,
    // while at 32 it becomes 1.6.
    void Stroke(unsigned rgb, double width) {
        gc_.SetPen(gc_.CreatePen(wxGraphicsPenInfo(C(rgb))
                                     .Width(std::max(1.0, L(width)))
                                     .Cap(wxCAP_ROUND)
                                     .Join(wxJOIN_ROUND)));
    }
    void NoStroke() { gc_.SetPen(wxNullPen); }
    void Fill(unsigned rgb) { gc_.SetBrush(wxBrush(C(rgb))); }
    void NoFill() { gc_.SetBrush(wxNullBrush); }

    wxGraphicsPath Path() { return gc_.CreatePath(); }
    void MoveTo(wxGraphicsPath& p, double u, double v) { p.MoveToPoint(X(u), Y(v)); }
    void LineTo(wxGraphicsPath& p, double u, double v) { p.AddLineToPoint(X(u), Y(v)); }
    void Draw(wxGraphicsPath& p) { gc_.DrawPath(p); }

    void Rect(double u, double v, double w, double h, double r = 0) {
        if (r > 0)
            gc_.DrawRoundedRectangle(X(u), Y(v), L(w), L(h), L(r));
        else
            gc_.DrawRectangle(X(u), Y(v), L(w), L(h));
    }
    // DrawEllipse wants the bounding box, so the centre is moved back by r: Circle(8, 8, 1.8)
    // starts at 6.2 and is 3.6 units wide.
    void Circle(double u, double v, double r) {
        gc_.DrawEllipse(X(u - r), Y(v - r), L(2 * r), L(2 * r));
    }
    // Uses the pen alone; the brush has no effect here.
    void Line(double u1, double v1, double u2, double v2) {
        gc_.StrokeLine(X(u1), Y(v1), X(u2), Y(v2));
    }
    // The points are joined in the order given and the last is joined to the first, so the first
    // need not be repeated. The current brush fills the shape and the current pen outlines it.
    void Polygon(std::initializer_list<std::pair<double, double>> points) {
        wxGraphicsPath p = Path();
        bool first = true;
        for (auto [u, v] : points) {
            if (first)
                MoveTo(p, u, v);
            else
                LineTo(p, u, v);
            first = false;
        }
        p.CloseSubpath();
        Draw(p);
    }
    // A circular arrow around (8, 8): an arc of radius r with its head at the end.
    void CircleArrow(unsigned rgb, double r) {
        Stroke(rgb, 2);
        NoFill();
        wxGraphicsPath p = Path();
        // With y pointing down, the angles run clockwise on screen from -63 degrees (upper right)
        // through the bottom to 225 degrees (upper left). That sweeps 288 degrees and leaves a
        // 72-degree gap at the top.
        const double start = -M_PI * 0.35, end = M_PI * 1.25;
        p.AddArc(X(8), Y(8), L(r), start, end, true);
        Draw(p);
        // The arc's end point, about (4.11, 4.11) for r = 5.5. The head's corners are fixed
        // offsets from it, chosen for this end angle, so changing the angle means changing them
        // too.
        const double hx = 8 + r * std::cos(end), hy = 8 + r * std::sin(end);
        // The head is filled without an outline, since the 2-unit pen would swell it. The caller
        // is left with no pen and must call Stroke again before drawing lines.
        NoStroke();
        Fill(rgb);
        Polygon({{hx - 3.2, hy + 0.6}, {hx + 2.2, hy - 2.6}, {hx + 1.6, hy + 3.2}});
    }

private:
    // Borrowed, so the context must outlive this object.
    wxGraphicsContext& gc_;
    double x_, y_, k_;
    unsigned char alpha_;
};

constexpr unsigned kGreen = 0x2E9E4F, kOrange = 0xE07B18, kBlue = 0x2F6FC4, kRed = 0xD23C3C,
                   kGold = 0xE8B014, kYellow = 0xF7DC5A, kInk = 0x4A5260, kWhite = 0xFFFFFF,
                   kTeal = 0x199C9C, kPurple = 0x8A4FC4;

}  // namespace

void DrawToolPicture(wxGraphicsContext& gc, int command, double x, double y, double side,
                     bool disabled) {
    CPen16 d(gc, x, y, side, disabled);
    switch (command) {
        case cmd::kUpdateFolder:  // 更新
            d.CircleArrow(kGreen, 5.5);
            break;
        case cmd::kUpdateWatch:  // 注更新: the watch list's update
            d.CircleArrow(kOrange, 5.5);
            d.NoStroke();
            d.Fill(kOrange);
            d.Circle(8, 8, 1.8);
            break;
        case cmd::kUpdateAll:  // 全更新
            d.CircleArrow(kBlue, 6);
            d.Stroke(kBlue, 1.5);
            d.NoFill();
            d.Circle(8, 8, 2.6);
            break;
        case cmd::kCancelUpdate:  // 中止
            d.NoStroke();
            d.Fill(kRed);
            // A square from 1.5 to 14.5 with 3.5 units cut off at the corners, giving an octagon
            // centred on (8, 8).
            d.Polygon({{5, 1.5},
                       {11, 1.5},
                       {14.5, 5},
                       {14.5, 11},
                       {11, 14.5},
                       {5, 14.5},
                       {1.5, 11},
                       {1.5, 5}});
            d.Fill(kWhite);
            d.Rect(4.5, 7, 7, 2);
            break;
        case cmd::kWatchAdd: {  // 注目
            d.Stroke(0xB07F00, 0.8);
            d.Fill(kGold);
            wxGraphicsPath p = d.Path();
            // Ten points 36 degrees apart, starting straight up, alternate between radius 7.2
            // (tips) and 3.0 (notches). Point 0 is (8, 1.4) and point 1 about (9.76, 6.17). The
            // centre sits at 8.6 because the lower tips reach down less than the top one reaches
            // up.
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.0 : 7.2;
                const double u = 8 + r * std::cos(a), v = 8.6 + r * std::sin(a);
                if (i == 0)
                    d.MoveTo(p, u, v);
                else
                    d.LineTo(p, u, v);
            }
            p.CloseSubpath();
            d.Draw(p);
            break;
        }
        case cmd::kFusenStep:  // ふせん
            d.Stroke(0xB89A1E, 0.8);
            d.Fill(kYellow);
            d.Polygon({{2.5, 2}, {13.5, 2}, {13.5, 10}, {9.5, 14}, {2.5, 14}});
            d.Fill(0xE2C23C);
            // The folded corner fills the inner side of the note's cut edge from (13.5, 10) to
            // (9.5, 14), so those points must move together.
            d.Polygon({{13.5, 10}, {9.5, 10}, {9.5, 14}});
            break;
        case cmd::kFolioAdd:  // 売買: buy and sell
            d.NoStroke();
            d.Fill(kRed);
            d.Polygon({{4.5, 1.5}, {8.5, 6.5}, {6, 6.5}, {6, 14}, {3, 14}, {3, 6.5}, {0.5, 6.5}});
            d.Fill(kBlue);
            // The red arrow turned half round about (8, 8): its tip (4.5, 1.5) becomes (11.5,
            // 14.5).
            d.Polygon(
                {{11.5, 14.5}, {15.5, 9.5}, {13, 9.5}, {13, 2}, {10, 2}, {10, 9.5}, {7.5, 9.5}});
            break;
        case cmd::kHistAdd:  // 口座: a passbook
            d.Stroke(0x1F4E8C, 0.8);
            d.Fill(kBlue);
            d.Rect(2.5, 2, 11, 12, 1.2);
            d.Fill(kWhite);
            d.NoStroke();
            d.Rect(5, 5, 6, 1.6);
            d.Rect(5, 8, 6, 1.2);
            break;
        case cmd::kShowExtract:  // 通知: a letter
            d.Stroke(0x1F4E8C, 1);
            d.Fill(kWhite);
            d.Rect(1.5, 3.5, 13, 9, 1);
            // Drawing a path also fills it, treating an open one as closed; without a brush only
            // the flap's two lines appear.
            d.NoFill();
            {
                wxGraphicsPath p = d.Path();
                d.MoveTo(p, 1.8, 4);
                d.LineTo(p, 8, 9);
                d.LineTo(p, 14.2, 4);
                d.Draw(p);
            }
            break;
        case cmd::kDelete:  // 削除
            d.Stroke(kRed, 2.6);
            d.Line(3.5, 3.5, 12.5, 12.5);
            d.Line(12.5, 3.5, 3.5, 12.5);
            break;
        case cmd::kCalcProfit:  // 損益: bars
            d.NoStroke();
            d.Fill(kRed);
            d.Rect(1.5, 9, 3.5, 5.5);
            d.Fill(kGreen);
            d.Rect(6.25, 6, 3.5, 8.5);
            d.Fill(kBlue);
            d.Rect(11, 2, 3.5, 12.5);
            break;
        case cmd::kCalcRatios:  // 財務: a statement
            d.Stroke(kInk, 0.8);
            d.Fill(kWhite);
            d.Polygon({{3, 1.5}, {10.5, 1.5}, {13, 4}, {13, 14.5}, {3, 14.5}});
            d.Stroke(kBlue, 1);
            d.Line(5, 6, 11, 6);
            d.Line(5, 8.5, 11, 8.5);
            d.Line(5, 11, 9, 11);
            break;
        case cmd::kCalcStop:  // 値幅: a price range
            d.Stroke(kPurple, 1.6);
            d.Line(4, 1.5, 12, 1.5);
            d.Line(4, 14.5, 12, 14.5);
            d.Line(8, 3, 8, 13);
            d.NoStroke();
            d.Fill(kPurple);
            d.Polygon({{8, 2.5}, {10.8, 6}, {5.2, 6}});
            d.Polygon({{8, 13.5}, {10.8, 10}, {5.2, 10}});
            break;
        case cmd::kLinkHome:  // ホーム
            d.NoStroke();
            d.Fill(kBlue);
            d.Polygon({{8, 1.5}, {15, 8}, {13, 8}, {13, 14.5}, {3, 14.5}, {3, 8}, {1, 8}});
            d.Fill(kWhite);
            d.Rect(6.5, 9.5, 3, 5);
            break;
        case cmd::kLinkQuote:  // 株価: a price line
            d.Stroke(kInk, 1);
            d.Line(1.5, 1.5, 1.5, 14.5);
            d.Line(1.5, 14.5, 14.5, 14.5);
            d.Stroke(kRed, 1.8);
            {
                wxGraphicsPath p = d.Path();
                d.MoveTo(p, 3, 11.5);
                d.LineTo(p, 6.5, 7.5);
                d.LineTo(p, 9, 9.5);
                d.LineTo(p, 14, 3.5);
                // The axes needed only a pen, so the brush is cleared here; otherwise one left in
                // the context would fill the area between the price line and its chord.
                d.NoFill();
                d.Draw(p);
            }
            break;
        case cmd::kLinkNews:  // ニュース: a paper
            d.Stroke(kInk, 0.8);
            d.Fill(kWhite);
            d.Rect(1.5, 2, 13, 12, 0.8);
            d.NoStroke();
            d.Fill(kInk);
            d.Rect(3.5, 4, 5, 4);
            d.Stroke(kInk, 0.9);
            d.Line(10, 4.5, 12.5, 4.5);
            d.Line(10, 7, 12.5, 7);
            d.Line(3.5, 10, 12.5, 10);
            d.Line(3.5, 12, 12.5, 12);
            break;
        case cmd::kLinkIr:  // 決算: a calendar
            d.Stroke(kInk, 0.8);
            d.Fill(kWhite);
            d.Rect(1.5, 2.5, 13, 12, 1);
            d.NoStroke();
            d.Fill(kRed);
            // Inset by 0.4, half the frame's 0.8 outline, so the red band meets the outline's
            // inner edge instead of covering it.
            d.Rect(1.9, 2.9, 12.2, 3.2);
            d.Fill(kInk);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c) d.Rect(4 + c * 3.2, 8 + r * 3, 1.8, 1.6);
            break;
        case cmd::kLinkBenefits:  // 優待: a present
            d.NoStroke();
            d.Fill(kRed);
            d.Rect(2, 6, 12, 8.5, 0.8);
            d.Fill(0xE86060);
            d.Rect(1.5, 4, 13, 3, 0.8);
            d.Fill(kGold);
            // Drawn after the box and the lid so that the ribbon crosses both, from the lid's top
            // at 4 to the box's bottom at 14.5.
            d.Rect(7, 4, 2, 10.5);
            d.Stroke(kGold, 1.3);
            d.NoFill();
            d.Circle(6, 2.8, 1.6);
            d.Circle(10, 2.8, 1.6);
            break;
        case cmd::kLinkBoard:  // 掲示板: speech
            d.NoStroke();
            d.Fill(kTeal);
            d.Rect(1, 1.5, 14, 10, 2.5);
            // The tail starts at 10, inside the bubble that ends at 11.5, so the two join without
            // a gap.
            d.Polygon({{4, 10}, {8, 10}, {3.5, 14.5}});
            d.Fill(kWhite);
            d.Circle(4.8, 6.5, 1.1);
            d.Circle(8, 6.5, 1.1);
            d.Circle(11.2, 6.5, 1.1);
            break;
        default:
            break;
    }
}
