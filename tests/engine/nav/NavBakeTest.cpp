/*
 * Bakes walkable ground from box pieces and triangle lists, then checks the resulting tiles, the
 * tile cache and what agents can reach. Box pieces are scene objects that a world frame turns into
 * tiles, while triangle lists go straight to the navigation system and can be sampled without a
 * frame. The bake counters add up over the life of one navigation system, so a test either
 * restarts it or compares with an earlier copy. The cache folder outlives a restart, which is how
 * a second start finds the tiles of the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavFixture.h"
#include "engine/nav/NavInputMesh.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class NavBakeTest : public NavTest {
 protected:
  // A later start of the game: fresh navigation, same geometry and data folder.
  void Restart() {
    // Detaching leaves `nav` pointing at the old system, so it is reassigned before anything else
    // uses it. The new system needs the settings and options from SetUp again for its tiles to
    // match the cached ones. The closing frame does the loading or baking, so the counters can be
    // read as soon as this returns.
    NavMeshSystem::Detach(world);
    nav = &NavMeshSystem::Attach(world);
    nav->SetBuildSettings(settings);
    nav->SetBakeOptions({.useCache = true, .threads = 1});
    world.Frame(kFrame);
  }
  // Thanks to the error code, a missing folder gives an empty list instead of an exception.
  // Directory order is unspecified, so taking the front file makes sense just where the count is
  // known to be one.
  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root + "/navcache", error)) files.push_back(entry.path());
    return files;
  }
  // The short reach of 0.3 keeps ground beside an obstacle from counting: (29, 0, 8) lies 1 m from
  // the nearest side of a wall over x 28..30, out of reach of the floor around it.
  bool Walkable(Vec3 p, int mask = kNavAllAreas) {
    Vec3 hit;
    return nav->SamplePosition(p, 0.3f, mask, hit);
  }
};

TEST_F(NavBakeTest, TilesAreCachedReusedAndRebakedOnlyWhereGeometryChanged) {
  Slab(2.6f, 2.6f, 35.8f, 16.6f, 0);  // over tiles (0, 0) and (1, 0)
  world.Frame(kFrame);
  int baked = nav->bakeStats().tilesBaked;
  EXPECT_EQ(nav->tileCount(), 2);
  // More tiles may be baked than end up in the mesh, so the file count and the later cache hits
  // are compared with `baked`, not with 2.
  EXPECT_GE(baked, 2);
  EXPECT_EQ(nav->bakeStats().tilesFromCache, 0);
  EXPECT_EQ(static_cast<int>(CacheFiles().size()), baked);

  Restart();
  EXPECT_EQ(nav->bakeStats().tilesBaked, 0);
  EXPECT_EQ(nav->bakeStats().tilesFromCache, baked);
  EXPECT_EQ(nav->tileCount(), 2);
  NavAgent* agent = Agent({5, 0, 8});
  ASSERT_TRUE(agent->SetDestination({33, 0, 8}));
  EXPECT_TRUE(RunUntil(15, [&] { return Arrived(*agent); }));

  // A wall well inside tile (1, 0) rebakes that tile alone.
  Wall(28, 5, 30, 12);
  world.Frame(kFrame);
  // The counter stood at 0 after the restart, so 1 is the whole cost of adding the wall.
  EXPECT_EQ(nav->bakeStats().tilesBaked, 1);
  EXPECT_FALSE(Walkable({29, 0, 8}));
  EXPECT_TRUE(Walkable({10, 0, 8}));
}

TEST_F(NavBakeTest, StaleOrCorruptCacheFilesAreRebakedWithALogLine) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> spoil;
    const char* logged;
  };
  // Each kind of damage must be reported with its own reason. XOR with a non-zero value changes
  // the byte whatever it held. A flipped bit at offset 4 or 8 has to come out as stale, not as a
  // bad checksum.
  Case cases[] = {
      {"truncated", [](std::string& b) { b.resize(10); }, "corrupt (too short)"},
      {"bad header", [](std::string& b) { b[0] = 'X'; }, "corrupt (bad header)"},
      {"bad checksum", [](std::string& b) { b.back() ^= 0x5a; }, "corrupt (bad checksum)"},
      {"grown", [](std::string& b) { b += '!'; }, "corrupt (wrong size)"},
      {"other geometry", [](std::string& b) { b[8] ^= 1; }, "stale (baked from other geometry)"},
      {"other version", [](std::string& b) { b[4] ^= 1; }, "stale (made by another version)"},
  };
  Slab(2.6f, 2.6f, 16.6f, 16.6f, 0);  // tile (0, 0) only
  world.Frame(kFrame);
  ASSERT_EQ(CacheFiles().size(), 1u);
  fs::path file = CacheFiles().front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from good bytes because the round before rebaked the tile and wrote it
    // back to this same path.
    std::string bytes = *Paths::ReadFile(file.string());
    c.spoil(bytes);
    ASSERT_TRUE(Paths::WriteFileAtomically(file.string(), bytes));
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(nav->bakeStats().tilesBaked, 1);
    EXPECT_EQ(nav->bakeStats().tilesFromCache, 0);
    EXPECT_EQ(nav->tileCount(), 1);

    log.Clear();
    Restart();  // the rewritten file is good again
    EXPECT_EQ(nav->bakeStats().tilesFromCache, 1);
    EXPECT_EQ(log.Count("navigation: cached tile"), 0);
  }
}

// A sub-scene loaded beside the town adds its ground, joined to the town's;
// unloading it takes its tiles away again.
TEST_F(NavBakeTest, AdditiveSceneAddsTilesThatJoinAndUnloadingRemovesThem) {
  Slab(0, 0, 19.2f, 19.2f, 0);
  world.Frame(kFrame);
  EXPECT_EQ(nav->tileCount(), 1);
  NavAgent* agent = Agent({5, 0, 10});
  EXPECT_FALSE(agent->SetDestination({30, 0, 10}));

  Scene& district = world.CreateScene("District", 4, "district.json");
  Slab(19.2f, 0, 38.4f, 19.2f, 0, NavArea::Walkable, &district);
  world.Frame(kFrame);
  EXPECT_EQ(nav->tileCount(), 1);  // not loaded yet
  world.SetSceneLoaded(district);
  world.Frame(kFrame);
  EXPECT_EQ(nav->tileCount(), 2);
  // The two slabs meet at x = 19.2, which is also the tile border. The margin kept from open edges
  // must not remain there once ground continues beyond, or the agent could not cross.
  ASSERT_TRUE(agent->SetDestination({30, 0, 10}));
  EXPECT_TRUE(RunUntil(15, [&] { return Arrived(*agent); }));
  EXPECT_LT(glm::distance(agent->transform().position(), Vec3(30, 0, 10)), 1.0f);

  // A copy, because the live counters go on counting. Without the district the town's tile has its
  // first geometry again, and that bake is still in the cache: one more hit, no new bake.
  NavBakeStats before = nav->bakeStats();
  world.UnloadScene(district);
  world.Frame(kFrame);
  EXPECT_EQ(nav->tileCount(), 1);
  EXPECT_EQ(nav->bakeStats().tilesBaked, before.tilesBaked);
  EXPECT_EQ(nav->bakeStats().tilesFromCache, before.tilesFromCache + 1);  // the town's tile as first baked
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(Walkable({30, 0, 10}));
  EXPECT_TRUE(Walkable({10, 0, 10}));
}

TEST_F(NavBakeTest, GeometryFollowsTheObjectsRotationAndScale) {
  Slab(-15, -15, 15, 15, 0);
  SceneObject* wall = Wall(-1, -5, 1, 5);  // 2 x 10, along z
  wall->transform().SetEulerAngles({0, 90, 0});
  wall->transform().SetLocalScale({1, 1, 0.5f});  // now 5 long, along x
  world.Frame(kFrame);
  // The wall now covers x -2.5..2.5 and z -1..1. Were the rotation ignored, x = 2 and x = -2 would
  // lie outside it; were the scale ignored, it would reach x = 5 and cover (4, 0, 0).
  EXPECT_FALSE(Walkable({2, 0, 0}));
  EXPECT_FALSE(Walkable({-2, 0, 0}));
  EXPECT_TRUE(Walkable({4, 0, 0}));
  EXPECT_TRUE(Walkable({0, 0, 4}));
  EXPECT_FALSE(Walkable({0, 2, 0}));  // nothing on top of an obstacle

  // Switched off, the wall leaves the mesh.
  wall->SetActive(false);
  world.Frame(kFrame);
  EXPECT_TRUE(Walkable({2, 0, 0}));
}

TEST_F(NavBakeTest, TriangleListsBakeAndTheDebugViewShowsTheirPolygons) {
  NavInputMesh quad;
  int road = static_cast<int>(NavArea::Road);
  // Both triangles are wound so that their normals point up, towards +y.
  quad.AddTriangle({0, 0, 0}, {0, 0, 10}, {10, 0, 10}, road);
  quad.AddTriangle({0, 0, 0}, {10, 0, 10}, {10, 0, 0}, road);
  ASSERT_TRUE(nav->AddMesh("quad", quad));
  EXPECT_TRUE(Walkable({5, 0, 5}, NavAreaBit(NavArea::Road)));
  EXPECT_FALSE(Walkable({5, 0, 5}, NavAreaBit(NavArea::Pavement)));

  NavDebugMesh view = nav->DebugView();
  ASSERT_FALSE(view.polygons.empty());
  for (const auto& p : view.polygons) EXPECT_EQ(p.area, road);
  int boundary = 0;
  for (const auto& s : view.segments) {
    boundary += s.boundary;
    for (Vec3 v : {s.a, s.b}) {
      EXPECT_GE(std::min(v.x, v.z), 0.2f);  // kept an agent's radius from the edge
      EXPECT_LE(std::max(v.x, v.z), 9.8f);
    }
  }
  EXPECT_GE(boundary, 4);

  // A second piece appended keeps its own triangles: both quads bake.
  NavInputMesh pair = quad;
  NavInputMesh beside;
  beside.AddTriangle({20, 0, 0}, {20, 0, 10}, {30, 0, 10}, road);
  beside.AddTriangle({20, 0, 0}, {30, 0, 10}, {30, 0, 0}, road);
  // Appended indices must be shifted past the vertices already present; unshifted, they would
  // refer to the first quad's corners and leave no ground at x = 25.
  pair.Append(beside);
  ASSERT_TRUE(nav->AddMesh("pair", pair));
  EXPECT_TRUE(Walkable({25, 0, 5}, NavAreaBit(NavArea::Road)));
  nav->RemoveMesh("pair");

  NavInputMesh broken = quad;
  // Two triangles need at most six vertices, so 99 cannot be valid.
  broken.indices[2] = 99;
  LogCapture log;
  EXPECT_FALSE(nav->AddMesh("broken", broken));
  EXPECT_TRUE(log.Contains("index 99 is out of range"));

  nav->RemoveMesh("quad");
  // Reaching zero tiles also shows that the refused mesh left nothing behind.
  EXPECT_EQ(nav->tileCount(), 0);
  EXPECT_TRUE(nav->DebugView().polygons.empty());
}

TEST_F(NavBakeTest, GeometryAreaIsSetByNameOrNumber) {
  SceneObject* o = Slab(0, 0, 5, 5, 0);
  auto* g = o->GetComponent<NavGeometry>();
  const FieldInfo* area = g->Type().FindField("area");
  std::string error;
  ASSERT_TRUE(area->set(*g, Value("Pavement"), error));
  EXPECT_EQ(g->area, NavArea::Pavement);
  ASSERT_TRUE(area->set(*g, Value(7), error));
  EXPECT_EQ(static_cast<int>(g->area), 7);
  // An unknown name is refused through the return value, whereas the number above is stored as
  // given.
  EXPECT_FALSE(area->set(*g, Value("Lava"), error));
  for (const char* field : {"shape", "center", "size", "walkable"}) EXPECT_NE(g->Type().FindField(field), nullptr);
}

}  // namespace
}  // namespace engine::test
