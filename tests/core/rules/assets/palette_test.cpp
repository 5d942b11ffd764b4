// The bundled card colours must stay apart for players with colour-vision deficiencies.
//
// A card is drawn as a white character picture multiplied by the colour's tint and laid over the card
// background; that displayed colour is what the player compares. Each pair of displayed colours is run
// through simulations of protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
// severity 1.0, applied in linear RGB) and compared with CIEDE2000.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/rules/assets/asset_database.h"

namespace {

using Maivor::Core::AssetDatabase;
using Maivor::Core::CardColor;
using Maivor::Core::Rgba;

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

// The card face behind the character: a light warm grey (#EFEBE4). The screens draw cards on it.
constexpr Vec3 CardBackground{0xEF / 255.0, 0xEB / 255.0, 0xE4 / 255.0};
// Used for two limits: between any two card colours, and between a card colour and the card
// background. The checks use EXPECT_GE, so a difference of exactly 15 passes.
constexpr double MinimumDifference = 15.0;

struct Vision {
    const char* Name;
    Mat3 Matrix;
};

// The order matters: the tests take index 0 as the normal-vision reference and index 2 as
// deuteranopia. The identity matrix lets normal vision run through the same code as the
// simulations.
const std::array<Vision, 4> Visions{{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

// Takes an sRGB channel in 0..1 and undoes its encoding, because the vision matrices hold only for
// linear light. An encoded 0.5 becomes about 0.214.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE L*a*b* (D65) of a linear RGB colour, clamped to the displayable range first.
Vec3 LabOfLinear(Vec3 rgb) {
    // The matrices have negative entries and entries above one, so a simulated colour can leave
    // 0..1. Full green under protanopia gives red 1.052583 and blue -0.048116, which become 1 and
    // 0 here.
    for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    const double x = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    // The straight segment replaces the cube root near black. Both branches give 24/116 at the
    // threshold, so there is no jump, and t = 0 gives 16/116, which makes the lightness of black
    // exactly 0.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    // The divisors are the sums of the matrix rows above, so white gives 1 for all three values
    // and ends at L = 100, a = b = 0.
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}
double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Both arguments are L, a, b in that order. Swapping the two colours leaves the result unchanged,
// and equal colours give 0.
double DeltaE2000(const Vec3& lab1, const Vec3& lab2) {
    const auto [l1, a1, b1] = lab1;
    const auto [l2, a2, b2] = lab2;
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double pow7 = std::pow(cBar, 7.0);
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma and approaches 0 for vivid
    // ones. The constant 25^7 keeps the denominator above zero for two greys.
    const double g = 0.5 * (1.0 - std::sqrt(pow7 / (pow7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    // Returns the hue angle in 0..360, so atan2's -90 becomes 270. A grey has no hue and gets 0,
    // which the mean hue below relies on.
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);

    const double dL = l2 - l1;
    const double dC = c2p - c1p;
    double dh = 0;
    // Takes the short way round the hue circle: 350 to 10 gives -340, corrected to 20. Without the
    // correction the sine below would change sign and the rotation term would push the wrong way.
    // If either colour is grey, dh stays 0.
    if (c1p * c2p != 0) {
        dh = h2p - h1p;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

    const double lBarP = (l1 + l2) / 2.0;
    const double cBarP = (c1p + c2p) / 2.0;
    // If one colour is grey its hue is 0, so the plain sum is already the other colour's hue.
    // Otherwise the mean must lie on the shorter arc: 300 and 20 give (320 + 360) / 2 = 340, not
    // 160.
    double hBarP = h1p + h2p;
    if (c1p * c2p != 0) {
        if (std::abs(h1p - h2p) <= 180)
            hBarP = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360)
            hBarP = (h1p + h2p + 360.0) / 2.0;
        else
            hBarP = (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hBarP - 30)) + 0.24 * std::cos(Radians(2 * hBarP)) +
                     0.32 * std::cos(Radians(3 * hBarP + 6)) - 0.20 * std::cos(Radians(4 * hBarP - 63));
    // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly: 50 degrees away
    // it is about 0.55.
    const double dTheta = 30.0 * std::exp(-std::pow((hBarP - 275.0) / 25.0, 2.0));
    const double cPow7 = std::pow(cBarP, 7.0);
    const double rC = 2.0 * std::sqrt(cPow7 / (cPow7 + std::pow(25.0, 7.0)));
    // The divisor is 1 at mean lightness 50 and grows towards black and white, so the same
    // lightness step counts for less there.
    const double sL =
        1.0 + 0.015 * std::pow(lBarP - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lBarP - 50.0, 2.0));
    const double sC = 1.0 + 0.045 * cBarP;
    const double sH = 1.0 + 0.015 * cBarP * t;
    // Links the chroma and hue differences for vivid blues. rC stays below 2 and the sine is at
    // most sin 60, so rT stays above -2 and the sum under the root below cannot turn negative.
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2.0) + std::pow(dC / sC, 2.0) + std::pow(dH / sH, 2.0) +
                     rT * (dC / sC) * (dH / sH));
}

// What the player sees: white picture × tint, blended by the tint's alpha over the card background.
Vec3 DisplayedColor(const Rgba& tint) {
    // The blend works on encoded sRGB values, before any linearising. At alpha 0.5 a red channel
    // of 1.0 over the background's 0.937 shows as about 0.969.
    const double alpha = std::clamp(static_cast<double>(tint.A), 0.0, 1.0);
    const Vec3 rgb{tint.R, tint.G, tint.B};
    Vec3 shown{};
    for (int i = 0; i < 3; ++i)
        shown[i] = alpha * std::clamp(rgb[i], 0.0, 1.0) + (1.0 - alpha) * CardBackground[i];
    return shown;
}

// Expects an encoded colour and returns Lab, so results can go straight to DeltaE2000. The
// simulated colour stays linear because LabOfLinear expects that.
Vec3 SeenAs(const Vec3& srgb, const Vision& vision) {
    const Vec3 linear{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
    Vec3 simulated{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) simulated[row] += vision.Matrix[row][col] * linear[col];
    return LabOfLinear(simulated);
}

// Loads the assets once for the whole suite; the tests share the database and only read it.
class BundledPalette : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // release() hands ownership to the raw static pointer, so TearDownTestSuite has to delete
        // it.
        Database = AssetDatabase::Load(std::string(MAIVOR_SOURCE_DIR) + "/assets").release();
    }
    static void TearDownTestSuite() {
        delete Database;
        Database = nullptr;
    }
    static AssetDatabase* Database;
};
AssetDatabase* BundledPalette::Database = nullptr;

// Reference pairs of Sharma, Wu and Dalal (2005), the published test data for CIEDE2000.
TEST(DeltaE2000, MatchesThePublishedTestData) {
    struct Case {
        Vec3 First, Second;
        double Expected;
    };
    // The first and sixth pairs are blues that exercise the rotation term; the second starts with
    // a pure grey and takes the zero-chroma path.
    const Case cases[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.First, c.Second), c.Expected, 1e-4);
        // The swapped order checks that the hue wrapping and averaging are symmetric.
        EXPECT_NEAR(DeltaE2000(c.Second, c.First), c.Expected, 1e-4);
    }
}

TEST(ColorVisionSimulation, KeepsGreysAndFoldsTheConfusedAxis) {
    // Every simulation leaves white and mid grey where they are (rows sum to one)...
    for (const auto& vision : Visions)
        for (const double grey : {1.0, 0.5}) {
            const Vec3 lab = SeenAs({grey, grey, grey}, vision);
            // The tolerance absorbs the rounded coefficients, whose rows sum to one only to about
            // six decimals.
            EXPECT_NEAR(DeltaE2000(lab, SeenAs({grey, grey, grey}, Visions[0])), 0.0, 0.5) << vision.Name;
        }
    // ...while a red and a green of similar lightness, far apart for normal vision, come close without
    // the L or M cones.
    const Vec3 red{0.8, 0.35, 0.1}, green{0.45, 0.5, 0.1};
    EXPECT_GT(DeltaE2000(SeenAs(red, Visions[0]), SeenAs(green, Visions[0])), 20.0);
    // The limit of 12 lies below MinimumDifference, so a pair like this would be rejected in the
    // palette.
    EXPECT_LT(DeltaE2000(SeenAs(red, Visions[2]), SeenAs(green, Visions[2])), 12.0);
}

TEST_F(BundledPalette, HasAtLeastFiveOpaqueColours) {
    ASSERT_EQ(Database->ErrorCount(), 0);
    const auto colors = Database->All<CardColor>();
    EXPECT_GE(colors.size(), 5u);
    for (const CardColor* color : colors) EXPECT_EQ(color->Color.A, 1.0f) << color->Name;
}

TEST_F(BundledPalette, EveryPairStaysApartUnderEachSimulation) {
    const auto colors = Database->All<CardColor>();
    // Stops the test here if colours are missing, since the loops below would pass without
    // comparing anything. Five colours make 10 pairs, or 40 comparisons over the four visions.
    ASSERT_GE(colors.size(), 5u);
    for (const auto& vision : Visions) {
        double smallest = 1e9;
        std::string closest;
        for (std::size_t i = 0; i < colors.size(); ++i)
            for (std::size_t j = i + 1; j < colors.size(); ++j) {
                const double difference = DeltaE2000(SeenAs(DisplayedColor(colors[i]->Color), vision),
                                                     SeenAs(DisplayedColor(colors[j]->Color), vision));
                // EXPECT rather than ASSERT lets the loops go on, so one run reports every pair
                // that is too close.
                EXPECT_GE(difference, MinimumDifference)
                    << colors[i]->Name << " and " << colors[j]->Name << " under " << vision.Name;
                if (difference < smallest) {
                    smallest = difference;
                    closest = colors[i]->Name + " / " + colors[j]->Name;
                }
            }
        std::printf("%-13s closest pair %-20s dE2000 %.1f\n", vision.Name, closest.c_str(), smallest);
        // Stores the smallest difference per vision in the test report, under keys such as
        // min_delta_e_protanopia, so the margin can be read even when the test passes.
        RecordProperty(std::string("min_delta_e_") + vision.Name, std::to_string(smallest));
    }
}

TEST_F(BundledPalette, EveryColourStandsOutFromTheCardBackground) {
    // The background is already a displayed colour, so it goes to SeenAs directly, while each tint
    // first passes through DisplayedColor.
    for (const CardColor* color : Database->All<CardColor>())
        for (const auto& vision : Visions)
            EXPECT_GE(
                DeltaE2000(SeenAs(DisplayedColor(color->Color), vision), SeenAs(CardBackground, vision)),
                MinimumDifference)
                << color->Name << " under " << vision.Name;
}

}  // namespace
