/*
 * Tests the model reader by reading small texts and fixture files, printing the resulting tables
 * as strings and comparing them with expected ones. Parameterised suites cover face lines, point
 * lines, material lines, rejections that print one line, and each capacity limit at one past it
 * and at it. Every case starts from a fresh OwnModel. The rejection suite first loads the "good"
 * fixture, so a failed read has tables to clear.
 */
#include "engine3d/model_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

// "m<material> k<kind> p<picture> [indices]" for every record of a face table, separated by "; ".
std::string describe_faces(const FaceTable& table) {
    std::ostringstream text;
    // Face tables are read from record 1 to count(), so an empty table prints as an empty string.
    for (int i = 1; i <= table.count(); ++i) {
        const Face& face = table[i];
        // kind goes through int so its number is printed whatever its declared type; an empty
        // index list prints as "[]".
        text << (i > 1 ? "; " : "") << "m" << face.material << " k" << static_cast<int>(face.kind) << " p"
             << face.picture << " [";
        for (int j = 0; j < face.vertex_count; ++j) {
            text << (j > 0 ? " " : "") << face.indices[j];
        }
        text << "]";
    }
    return text.str();
}

// "(x y z)" for every entry of a point table, separated by spaces.
std::string describe_points(const PointTable& table) {
    std::ostringstream text;
    // Entry 0 of a point table is a header whose x holds the number of entries, so the entries run
    // from 1 to that count.
    const int count = static_cast<int>(table[0].x);
    for (int k = 1; k <= count; ++k) {
        text << (k > 1 ? " " : "") << "(" << table[k].x << " " << table[k].y << " " << table[k].z << ")";
    }
    return text.str();
}

// "number|kd r g b|d opacity" for materials 0 to the highest, separated by "; ".
std::string describe_materials(const MaterialTable& table) {
    std::ostringstream text;
    // Unlike faces, materials start at entry 0 and run to highest() inclusive, so even an empty
    // table prints one entry; only the first dissolve value is shown.
    for (int m = 0; m <= table.highest(); ++m) {
        const Material& mat = table[m];
        text << (m > 0 ? "; " : "") << mat.number << "|" << mat.diffuse[0] << " " << mat.diffuse[1] << " "
             << mat.diffuse[2] << "|" << mat.dissolve[0];
    }
    return text.str();
}

// triangle puts three vertices in the table, so indices 1 to 3 are in range; seven adds four more,
// so index 7 in AllFourVertexForms is valid.
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const std::string seven    = triangle + "v 1 1 0\nv 2 0 0\nv 0 2 0\nv 2 2 0\n";

// Expected describe_faces strings for the file table, the drawing table and the drawing normal
// table after reading obj and mtl.
struct FaceCase {
    const char* name;
    std::string obj;
    std::string mtl;
    const char* file_faces;
    const char* faces;
    const char* normal_faces;
};

class FaceLines : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceLines, BuildTheFileAndDrawingTables) {
    const FaceCase& c = GetParam();
    OwnModel model;
    // Asserted first so that a rejected read stops the case before the table comparisons report
    // noise.
    ASSERT_EQ(read_text(*model, c.obj, c.mtl), "");
    EXPECT_EQ(describe_faces(model->file_faces), c.file_faces);
    EXPECT_EQ(describe_faces(model->faces), c.faces);
    EXPECT_EQ(describe_faces(model->normal_faces), c.normal_faces);
    // The counts follow the file's faces even when bob faces split into more drawing records, as
    // in BobFaceSplitsPerVertex, where one file face becomes three drawing records.
    EXPECT_EQ(model->face_count, model->file_faces.count());
    EXPECT_EQ(model->normal_face_count, model->face_count);
    EXPECT_EQ(model->file_normal_faces.count(), model->face_count);
    // The reader leaves visible at 0 in every drawing record.
    for (int i = 1; i <= model->faces.count(); ++i) {
        EXPECT_EQ(model->faces[i].visible, 0) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FaceLines,
    testing::Values(
        FaceCase{"BobFaceSplitsPerVertex", triangle + "usemtl m_2_bob_5\nf 1 2 3\n", "newmtl mat_2\n",
                 "m2 k4 p5 [1 2 3]", "m2 k4 p5 [1]; m2 k4 p5 [2]; m2 k4 p5 [3]",
                 // no normal indices: each split normal record takes a zero index
                 "m0 k0 p0 [0]; m0 k0 p0 [0]; m0 k0 p0 [0]"},
        FaceCase{"NormalIndicesGoToTheNormalRecord", triangle + "f 1//4 2//5 3//6\n", "", "m0 k0 p0 [1 2 3]",
                 "m0 k0 p0 [1 2 3]", "m0 k0 p0 [4 5 6]"},
        FaceCase{"FaceWithoutNormalsHasAnEmptyNormalRecord", triangle + "usemtl mat_1_line_2\nf 1 2 3\n",
                 "newmtl mat_1\n", "m1 k3 p2 [1 2 3]", "m1 k3 p2 [1 2 3]", "m0 k0 p0 []"},
        FaceCase{"AllFourVertexForms", seven + "f 7 7/3 7//2 7/3/2\n", "", "m0 k0 p0 [7 7 7 7]", "m0 k0 p0 [7 7 7 7]",
                 "m0 k0 p0 [2 2]"},
        FaceCase{"SplitBobKeepsNormalsInStep", triangle + "usemtl mat_1_bob_6\nf 1//4 2 3//6\n", "newmtl mat_1\n",
                 "m1 k4 p6 [1 2 3]", "m1 k4 p6 [1]; m1 k4 p6 [2]; m1 k4 p6 [3]",
                 "m1 k4 p6 [4]; m1 k4 p6 [6]; m1 k4 p6 [0]"},
        FaceCase{"BobsBetweenOtherFacesKeepFileOrder",
                 triangle + "usemtl mat_1_singlesided_0\nf 1 2 3\nusemtl mat_1_bob_1\nf 3 2\nusemtl "
                            "mat_1_line_0\nf 2 3 1\n",
                 "newmtl mat_1\n", "m1 k2 p0 [1 2 3]; m1 k4 p1 [3 2]; m1 k3 p0 [2 3 1]",
                 "m1 k2 p0 [1 2 3]; m1 k4 p1 [3]; m1 k4 p1 [2]; m1 k3 p0 [2 3 1]",
                 "m0 k0 p0 []; m0 k0 p0 [0]; m0 k0 p0 [0]; m0 k0 p0 []"},
        FaceCase{"FacesBeforeAnyMaterialHaveNoKind", triangle + "f 3 2 1\nusemtl mat_0_doublesided_0\nf 1 2 3\n", "",
                 "m0 k0 p0 [3 2 1]; m0 k1 p0 [1 2 3]", "m0 k0 p0 [3 2 1]; m0 k1 p0 [1 2 3]",
                 "m0 k0 p0 []; m0 k0 p0 []"},
        FaceCase{"UnknownKindWordKeepsThePreviousKind",
                 triangle + "usemtl mat_1_line_0\nf 1 2 3\nusemtl mat_1_bobs_4\nf 1 2 3\n", "newmtl mat_1\n",
                 "m1 k3 p0 [1 2 3]; m1 k3 p4 [1 2 3]", "m1 k3 p0 [1 2 3]; m1 k3 p4 [1 2 3]",
                 "m0 k0 p0 []; m0 k0 p0 []"},
        FaceCase{"ShortNameTakesNothingFromEarlierLines",
                 triangle + "usemtl mat_1_singlebob_3\nf 1 2 3\nusemtl Default\nf 1 2 3\nusemtl mat_1\nf 1 2 3\n",
                 "newmtl mat_1\n", "m1 k5 p3 [1 2 3]; m0 k5 p0 [1 2 3]; m1 k5 p0 [1 2 3]",
                 "m1 k5 p3 [1 2 3]; m0 k5 p0 [1 2 3]; m1 k5 p0 [1 2 3]", "m0 k0 p0 []; m0 k0 p0 []; m0 k0 p0 []"},
        FaceCase{"CarriageReturnsStayInsideTokens",
                 "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nusemtl mat_1_line_2\r\nf 1 2 3\r\nusemtl mat_1_bob\r\nf 3 2 "
                 "1\r\n",
                 "newmtl mat_1\r\n",
                 // "bob\r" is no kind word, so the second face stays a line; "2\r" and "3\r" still convert
                 "m1 k3 p2 [1 2 3]; m1 k3 p0 [3 2 1]", "m1 k3 p2 [1 2 3]; m1 k3 p0 [3 2 1]",
                 "m0 k0 p0 []; m0 k0 p0 []"},
        FaceCase{"KeywordPartsAreSkippedWithoutNumbering", triangle + "f 1 f/2 3\n", "", "m0 k0 p0 [1 2 3]",
                 "m0 k0 p0 [1 2 3]", "m0 k0 p0 []"},
        FaceCase{"LastLineWithoutLineFeedIsRead", triangle + "f 1 2 3", "", "m0 k0 p0 [1 2 3]", "m0 k0 p0 [1 2 3]",
                 "m0 k0 p0 []"},
        FaceCase{
            "LinesWithoutKeywordsChangeNothing",
            "# a comment\no thing\ng group\nmtllib other.mtl\n" + triangle + "vt 0.5 0.5\ns 1\ns off\nf 1/1 2/2 3/3\n",
            "", "m0 k0 p0 [1 2 3]", "m0 k0 p0 [1 2 3]", "m0 k0 p0 []"}),
    [](const testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

// Expected describe_points strings for the vertex table and the normal table.
struct PointCase {
    const char* name;
    std::string obj;
    const char* vertices;
    const char* normals;
};

class PointLines : public testing::TestWithParam<PointCase> {};

TEST_P(PointLines, FillTheVertexAndNormalTables) {
    const PointCase& c = GetParam();
    OwnModel model;
    // An empty ".mtl" text rather than a null one, since an ".obj" whose ".mtl" is missing is
    // never accepted.
    ASSERT_EQ(read_text(*model, c.obj, ""), "");
    EXPECT_EQ(describe_points(model->vertices), c.vertices);
    EXPECT_EQ(describe_points(model->normals), c.normals);
    // the header holds the count in all three coordinates
    EXPECT_EQ(model->vertices[0].y, model->vertices[0].x);
    EXPECT_EQ(model->vertices[0].z, model->vertices[0].x);
}

// Numbers are read by their leading part ("1x" gives 1, "3.5.5" gives 3.5), and a trailing
// carriage return is dropped. Tokens split on spaces only, so "v\t1" is an unknown word and its
// line is skipped. A "vn" line adds to the normals table, never to the vertices.
INSTANTIATE_TEST_SUITE_P(
    Reader, PointLines,
    testing::Values(PointCase{"RealNumbersInAnyForm", "v 1.5 -2 3e2\n", "(1.5 -2 300)", ""},
                    PointCase{"NormalsGoToTheirOwnTable", "vn 0 0.5 -1\nv 4 5 6\nvn 1 0 0\n", "(4 5 6)",
                              "(0 0.5 -1) (1 0 0)"},
                    PointCase{"CarriageReturnAfterANumber", "v 1 2 3\r\n", "(1 2 3)", ""},
                    PointCase{"TrailingTextAfterANumberIsIgnored", "v 1x 2 3.5.5\n", "(1 2 3.5)", ""},
                    // a second keyword on a line works on the tokens the first one read
                    PointCase{"SecondKeywordOnALineRepeatsTheAction", "v 1 2 3 v\n", "(1 2 3) (1 2 3)", ""},
                    PointCase{"TabMakesTheKeywordAnotherWord", "v\t1 2 3\nv 7 8 9\n", "(7 8 9)", ""},
                    // no face: the vertices are still read, and turned and projected in the show
                    PointCase{"VerticesWithoutFaces", "v 1 2 3\n", "(1 2 3)", ""}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

// highest is the expected highest() of the materials table, and materials the describe_materials
// string.
struct MaterialCase {
    const char* name;
    std::string obj;
    std::string mtl;
    int highest;
    const char* materials;
};

class MaterialLines : public testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialLines, FillTheMaterialsTable) {
    const MaterialCase& c = GetParam();
    OwnModel model;
    ASSERT_EQ(read_text(*model, "v 0 0 0\n" + c.obj, c.mtl), "");  // a vertex, for an ".obj" with something in it
    // highest() can exceed the number of defined materials; every entry up to it is printed,
    // defined or not.
    EXPECT_EQ(model->materials.highest(), c.highest);
    EXPECT_EQ(describe_materials(model->materials), c.materials);
}

// A "newmtl mat_<n>" name writes to entry n, and any name not starting with "mat" (Default, foo_1)
// writes to entry 0. A later newmtl with a lower number leaves highest() where it was. Ks and Ka
// lines are accepted but leave no trace in the printed diffuse and dissolve, and a field after the
// number, such as "_line_0", is ignored. A later Kd or d replaces the earlier value of the same
// material.
INSTANTIATE_TEST_SUITE_P(
    Reader, MaterialLines,
    testing::Values(
        MaterialCase{"DefinedOutOfOrder", "",
                     "newmtl mat_5_line_0\nKd 1 0.5 0\nd 0.75\nnewmtl Default\nKd 0.25 0.25 0.25\nd 1\n"
                     "newmtl mat_2_bob_1\nKd 0 0 1\nKs 0.1 0.2 0.3\nKa 0.4 0.5 0.6\n",
                     5,
                     // entry 0 is material 0 with the highest number as its own; unnamed 1, 3 and 4 stay zero
                     "5|0.25 0.25 0.25|1; 0|0 0 0|0; 2|0 0 1|0; "
                     "0|0 0 0|0; 0|0 0 0|0; 5|1 0.5 0|0.75"},
        MaterialCase{"NameMustStartWithMat", "",
                     "newmtl mat_2\nKd 1 1 1\nnewmtl foo_1\nKd 0.5 0 0\nnewmtl mat_12_line_0\nKd 0 1 0\n", 12,
                     "12|0.5 0 0|0; 0|0 0 0|0; 2|1 1 1|0; "
                     "0|0 0 0|0; 0|0 0 0|0; 0|0 0 0|0; "
                     "0|0 0 0|0; 0|0 0 0|0; 0|0 0 0|0; "
                     "0|0 0 0|0; 0|0 0 0|0; 0|0 0 0|0; "
                     "12|0 1 0|0"},
        MaterialCase{"HighestNeverGoesDown", "", "newmtl mat_3\nnewmtl mat_1\nKd 1 0 0\n", 3,
                     "3|0 0 0|0; 1|1 0 0|0; 0|0 0 0|0; 3|0 0 0|0"},
        // before its first "newmtl" the file writes to the material the geometry used last
        MaterialCase{"LinesBeforeTheFirstNameGoToTheLastUsedMaterial", "usemtl mat_1_line_0\n",
                     "Kd 0.5 0.5 0.5\nnewmtl mat_1\nd 1\n", 1, "1|0 0 0|0; 1|0.5 0.5 0.5|1"},
        MaterialCase{"LaterValuesReplaceEarlierOnes", "", "newmtl mat_1\nKd 1 1 1\nd 0.5\nKd 0 0.5 0\n", 1,
                     "1|0 0 0|0; 1|0 0.5 0|0.5"},
        MaterialCase{"NoMaterialFile", "", "", 0, "0|0 0 0|0"}),
    [](const testing::TestParamInfo<MaterialCase>& info) { return info.param.name; });

TEST(Reader, MissingGeometryLeavesTheModelEmptyWithoutAWord) {
    OwnModel model;
    const std::string obj = triangle + "f 1 2 3\n";
    const std::string mtl = "newmtl mat_1\nKd 1 1 1\n";
    ASSERT_EQ(read_text(*model, &obj, &mtl), "");  // something to be cleared

    // A null ".obj" is not an error: the reader prints nothing and empties the geometry, while the
    // materials table still shows material 1.
    EXPECT_EQ(read_text(*model, nullptr, &mtl), "");  // materials without geometry
    EXPECT_EQ(model->vertices[0].x, 0.0f);
    EXPECT_EQ(model->faces.count(), 0);
    EXPECT_EQ(model->materials.highest(), 1);

    std::ostringstream out;
    // A base path with neither file on disk is accepted silently as well, yet unlike the null-text
    // read it also brings materials back to highest 0.
    EXPECT_TRUE(load_model(ENGINE3D_FIXTURES "/no_such_model", *model, out));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(model->vertices[0].x, 0.0f);
    EXPECT_EQ(model->faces.count(), 0);
    EXPECT_EQ(model->file_faces.count(), 0);
    EXPECT_EQ(model->materials.highest(), 0);
}

TEST(Reader, ReadsAModelFromItsTwoFiles) {
    OwnModel model;
    std::ostringstream out;
    ASSERT_TRUE(load_model(ENGINE3D_FIXTURES "/good", *model, out));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(describe_points(model->vertices), "(-100 -100 0) (100 -100 0) (100 100 0) (-100 100 0)");
    // The good fixture's bob face on material 2 has become one drawing record per vertex, [1] and
    // [3], after the material 1 quad.
    EXPECT_EQ(describe_faces(model->faces), "m1 k2 p0 [1 2 3 4]; m2 k4 p3 [1]; m2 k4 p3 [3]");
    EXPECT_EQ(describe_materials(model->materials), "2|0 0 0|0; 1|1 0.5 0|1; 2|0 0 1|0.5");
}

// Each fixture is the smallest file that shows one fault; the message names the file at fault, the line when
// the fault is on one, and the fault.
struct RejectionCase {
    const char* fixture;  // base name in the fixtures folder
    const char* message;  // without the fixtures folder and "/" before each file it names
};

// Expected messages omit the fixtures folder, while load_model prints full paths both at the start
// and after ", used at ". So the folder is put in at both places: "a.mtl: material 3, used at
// a.obj:5, ..." becomes "<folder>/a.mtl: material 3, used at <folder>/a.obj:5, ...". Only the
// first ", used at " gets the folder.
std::string in_fixtures(const std::string& message) {
    const std::string folder  = ENGINE3D_FIXTURES "/";
    const std::string used_at = ", used at ";
    std::string text          = folder + message;
    const std::size_t at      = text.find(used_at);
    return at == std::string::npos ? text : text.insert(at + used_at.size(), folder);
}

class Rejections : public testing::TestWithParam<RejectionCase> {};

TEST_P(Rejections, PrintOneLineAndLeaveTheModelEmpty) {
    const RejectionCase& c = GetParam();
    OwnModel model;
    std::ostringstream out;
    ASSERT_TRUE(load_model(ENGINE3D_FIXTURES "/good", *model, out));  // something to be cleared

    EXPECT_FALSE(load_model(std::string(ENGINE3D_FIXTURES "/") + c.fixture, *model, out));
    // The stream still holds what the good load wrote, so this also checks that load wrote nothing
    // and that the rejection is exactly one line.
    EXPECT_EQ(out.str(), in_fixtures(c.message) + "\n");
    EXPECT_EQ(model->vertices[0].x, 0.0f);
    EXPECT_EQ(model->normals[0].x, 0.0f);
    EXPECT_EQ(model->faces.count(), 0);
    EXPECT_EQ(model->normal_faces.count(), 0);
    EXPECT_EQ(model->file_faces.count(), 0);
    EXPECT_EQ(model->face_count, 0);
    // A rejection also empties the materials, back to a lone zeroed entry 0, not only the
    // geometry.
    EXPECT_EQ(describe_materials(model->materials), "0|0 0 0|0");
}

// Line numbers count from 1 in the file at fault, while faults of a whole file are followed by ":
// " with no number. A control byte in a bad token is quoted as a "\x" escape. A face's material
// beyond the ".mtl" is reported against the ".mtl", with the ".obj" line that used it. The
// material number limit of 0 to 129 comes from OwnModel's default material capacity of 130, and
// both files report it.
INSTANTIATE_TEST_SUITE_P(
    Reader, Rejections,
    testing::Values(
        RejectionCase{"word_for_coordinate", "word_for_coordinate.obj:2: \"x\" is not a number"},
        RejectionCase{"empty_coordinate", "empty_coordinate.obj:1: \"\" is not a number"},
        RejectionCase{"coordinate_beyond_float", "coordinate_beyond_float.obj:1: \"1e39\" is out of range"},
        RejectionCase{"coordinate_beyond_double", "coordinate_beyond_double.obj:1: \"-1e400\" is out of range"},
        RejectionCase{"coordinate_not_finite", "coordinate_not_finite.obj:3: \"nan\" is out of range"},
        RejectionCase{"word_for_index", "word_for_index.obj:4: \"a\" is not a whole number"},
        RejectionCase{"index_beyond_int", "index_beyond_int.obj:4: \"99999999999\" is out of range"},
        RejectionCase{"word_for_normal_index", "word_for_normal_index.obj:4: \"x\" is not a whole number"},
        RejectionCase{"word_for_material_number", "word_for_material_number.obj:4: \"one\" is not a whole number"},
        RejectionCase{"word_for_picture", "word_for_picture.obj:1: \"\\x0d\" is not a whole number"},
        RejectionCase{"short_vertex", "short_vertex.obj:2: \"v\" needs 3 numbers"},
        RejectionCase{"short_normal", "short_normal.obj:1: \"vn\" needs 3 numbers"},
        RejectionCase{"short_diffuse", "short_diffuse.mtl:2: \"Kd\" needs 3 numbers"},
        RejectionCase{"short_specular", "short_specular.mtl:3: \"Ks\" needs 3 numbers"},
        RejectionCase{"short_ambient", "short_ambient.mtl:2: \"Ka\" needs 3 numbers"},
        RejectionCase{"short_dissolve", "short_dissolve.mtl:2: \"d\" needs a number"},
        RejectionCase{"word_for_colour", "word_for_colour.mtl:2: \"red\" is not a number"},
        RejectionCase{"face_without_index", "face_without_index.obj:4: face has no vertex index"},
        RejectionCase{"face_index_zero", "face_index_zero.obj:4: face vertex index 0 is out of range (1 to 3)"},
        RejectionCase{"face_index_negative",
                      "face_index_negative.obj:4: face vertex index -1 is out of range (1 to 3)"},
        RejectionCase{"face_index_beyond", "face_index_beyond.obj:5: face vertex index 4 is out of range (1 to 3)"},
        RejectionCase{"face_without_vertices",
                      "face_without_vertices.obj:1: face vertex index 1 is out of range (no vertices)"},
        // the materials a face uses are the ".mtl" file's to define
        RejectionCase{"face_material_beyond",
                      "face_material_beyond.mtl: material 3, used at face_material_beyond.obj:5, "
                      "is beyond the file's materials (0 to 2)"},
        RejectionCase{"mtl_of_random_bytes",
                      "mtl_of_random_bytes.mtl: material 1, used at mtl_of_random_bytes.obj:5, "
                      "is beyond the file's materials (0 to 0)"},
        RejectionCase{"face_material_without_mtl", "face_material_without_mtl.mtl: cannot be opened"},
        RejectionCase{"random_bytes", "random_bytes.obj: no vertex and no face in the file"},
        RejectionCase{"empty_geometry", "empty_geometry.obj: no vertex and no face in the file"},
        RejectionCase{"obj_is_a_folder", "obj_is_a_folder.obj: cannot be read"},
        RejectionCase{"mtl_is_a_folder", "mtl_is_a_folder.mtl: cannot be read"},
        RejectionCase{"material_number_beyond",
                      "material_number_beyond.obj:1: material number 130 is out of range (0 to 129)"},
        RejectionCase{"material_number_negative",
                      "material_number_negative.mtl:1: material number -2 is out of range (0 to 129)"}),
    [](const testing::TestParamInfo<RejectionCase>& info) { return info.param.fixture; });

// Returns line repeated times times; zero or fewer gives an empty string.
std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// An "f" line of `indices` copies of index 1, valid once the text holds one vertex.
std::string face_of(int indices) {
    std::string line = "f";
    for (int i = 0; i < indices; ++i) {
        line += " 1";
    }
    return line + "\n";
}

// Capacities of the store, each one past its limit and exactly at it; generated, as the smallest file that
// shows them is long.
struct CapacityCase {
    const char* name;
    // Capacities given to OwnModel for both halves of the case.
    int capacity;
    int material_capacity;
    std::string obj;  // one past the limit
    std::string mtl;
    // Compared verbatim with read_text's output, so it carries the "m" base path and the closing
    // line feed.
    const char* message;
    std::string obj_within;  // the same at the limit, which is read
    std::string mtl_within;
};

class Capacities : public testing::TestWithParam<CapacityCase> {};

TEST_P(Capacities, RejectOnePastTheLimit) {
    const CapacityCase& c = GetParam();
    OwnModel model(c.capacity, c.material_capacity);
    EXPECT_EQ(read_text(*model, c.obj, c.mtl), c.message);
    // Even a read that fails late leaves no vertex and no face behind.
    EXPECT_EQ(model->vertices[0].x, 0.0f);
    EXPECT_EQ(model->faces.count(), 0);
}

TEST_P(Capacities, ReadAtTheLimit) {
    const CapacityCase& c = GetParam();
    OwnModel model(c.capacity, c.material_capacity);
    EXPECT_EQ(read_text(*model, c.obj_within, c.mtl_within), "");
}

// Entry 0 of each table is its header, so capacity 1000 holds 999 vertices, and the 1000th vertex
// line is rejected. Capacity 2001 would allow 2000, yet the limit stays 1999, so the shared tables
// bound vertices below the model's own capacity. In FacesOnceBobsAreSplit, one two-index face plus
// a 999-index bob face makes 1000 drawing records against 999. With 998 it makes 999. "v 0 0 0" is
// four tokens, so 3997 more make 4001, over 4000. Each within-case that would otherwise hold
// nothing gets a vertex line, since an empty ".obj" is rejected. It also gets its material in the
// ".mtl".
INSTANTIATE_TEST_SUITE_P(
    Reader, Capacities,
    testing::Values(
        CapacityCase{"VerticesOfASmallModel", 1000, 130, repeated("v 0 0 0\n", 1000), "",
                     "m.obj:1000: more than 999 vertices\n", repeated("v 0 0 0\n", 999), ""},
        CapacityCase{"VerticesOfTheSharedList", 2001, 230, repeated("v 0 0 0\n", 2000), "",
                     "m.obj:2000: more than 1999 vertices\n", repeated("v 0 0 0\n", 1999), ""},
        CapacityCase{"NormalsOfALargeModel", 2000, 230, repeated("vn 0 0 1\n", 2000), "",
                     "m.obj:2000: more than 1999 normals\n", repeated("vn 0 0 1\n", 1999) + "v 0 0 0\n", ""},
        CapacityCase{"FacesOfASmallModel", 1000, 130, "v 0 0 0\n" + repeated("f 1\n", 1000), "",
                     "m.obj:1001: more than 999 faces\n", "v 0 0 0\n" + repeated("f 1\n", 999), ""},
        CapacityCase{"FacesOnceBobsAreSplit", 1000, 130, "v 0 0 0\nf 1 1\nusemtl mat_0_bob_0\n" + face_of(999), "",
                     "m.obj:4: more than 999 faces once bob faces are split\n",
                     "v 0 0 0\nf 1 1\nusemtl mat_0_bob_0\n" + face_of(998), ""},
        CapacityCase{"IndicesPerFace", 2000, 230, "v 0 0 0\n" + face_of(2496), "",
                     "m.obj:2: face with more than 2495 indices\n", "v 0 0 0\n" + face_of(2495), ""},
        CapacityCase{"TokensPerLine", 1000, 130, "v 0 0 0" + repeated(" 0", 3997), "",
                     "m.obj:1: more than 4000 tokens on the line\n", "v 0 0 0" + repeated(" 0", 3996), ""},
        CapacityCase{"FieldsPerName", 1000, 130, "usemtl m_0_line_0" + repeated("_x", 3997), "",
                     "m.obj:1: material name with more than 4000 fields\n",
                     "usemtl m_0_line_0" + repeated("_x", 3996) + "\nv 0 0 0\n", ""},
        CapacityCase{"MaterialNumber", 2000, 230, "usemtl mat_130_line_0\n", "",
                     "m.obj:1: material number 130 is out of range (0 to 129)\n", "usemtl mat_129_line_0\nv 0 0 0\n",
                     "newmtl mat_129\n"},
        CapacityCase{"MaterialNumberOfATinyTable", 100, 4, "v 0 0 0\n", "newmtl mat_4\n",
                     "m.mtl:1: material number 4 is out of range (0 to 3)\n", "v 0 0 0\n", "newmtl mat_3\n"}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return info.param.name; });

}  // namespace
