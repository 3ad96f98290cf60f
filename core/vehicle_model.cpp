/*
 * Turns a catalog entry into a car made of boxes, wedges and cylinders, all generated in code. The
 * entry's style string picks the proportions and extras, and the pieces are merged into one mesh
 * whose vertex colours carry paint, glass and trim. build_vehicle_model then hangs body, lights
 * and four wheels as child objects under a new "Model" root and returns pointers to the ones that
 * move or switch. Rebuild first clears an earlier root, builds again and, if the object has a
 * VehicleController, passes it the wheels and driving figures. The three materials live in the
 * App's state, so cars built with the same App share them.
 */
#include "core/vehicle_model.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

namespace {

// Materials every car shares: vertex-coloured paint, glowing head and tail lights.
struct VehicleMaterials {
    // The wheels use the body material too, since their colours also come from the vertices.
    std::shared_ptr<Material> body, head, tail;
};

// Fills the set on the first call and returns the same one afterwards. Only body is tested, so a
// material added here must be created in the same block.
VehicleMaterials& materials(App& app) {
    VehicleMaterials& m = app.state<VehicleMaterials>();
    if (!m.body) {
        m.body = std::make_shared<Material>();
        m.body->name = "VehicleBody";
        m.body->vertexColors = true;
        m.head = std::make_shared<Material>();
        m.head->name = "VehicleHeadLight";
        m.head->color = Color(1.0f, 0.97f, 0.8f);
        m.head->emissionColor = Color(0.9f, 0.85f, 0.6f);
        m.head->enable_keyword("_EMISSION");
        m.tail = std::make_shared<Material>();
        m.tail->name = "VehicleTailLight";
        m.tail->color = Color(0.85f, 0.05f, 0.05f);
        m.tail->emissionColor = Color(0.7f, 0.0f, 0.0f);
        m.tail->enable_keyword("_EMISSION");
    }
    return m;
}

std::uint32_t rgba(const Color& c) { return pack_color(c.vec()); }
// Scales brightness and keeps alpha; nothing is clamped, so k should stay within 0 to 1 for
// ordinary colours.
Color shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const Color kGlass{0.12f, 0.17f, 0.25f};
const Color kTyre{0.07f, 0.07f, 0.08f};
const Color kRim{0.78f, 0.79f, 0.82f};
const Color kDark{0.16f, 0.16f, 0.18f};

// Collects primitives in one mesh, with position and colour fixed as each is appended, so a whole
// body needs a single object and material.
class Shape {
public:
    // Angles are in degrees. Each matrix is multiplied on the right, so a vertex is turned about z
    // first, then x, then y, and moved to the centre last.
    void box(glm::vec3 centre, glm::vec3 size, const Color& c, glm::vec3 euler = {0, 0, 0}) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
        m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
        m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
        m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
        mesh.append(mesh_builder::box(size), m, rgba(c));
    }
    // A slope rising towards +z (rise_forward) or towards -z.
    void wedge(glm::vec3 centre, glm::vec3 size, const Color& c, bool rise_forward) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
        // A half turn about y swaps front and back but keeps up as up. A negative z scale would
        // also flip the slope, but it would reverse the triangle winding.
        if (!rise_forward) m = glm::rotate(m, glm::radians(180.0f), {0, 1, 0});
        mesh.append(mesh_builder::wedge(size), m, rgba(c));
    }
    // Lays an eight-sided cylinder from a to b by building a frame whose y axis runs along the bar
    // and whose origin is the midpoint.
    void bar(glm::vec3 a, glm::vec3 b, float r, const Color& c) {
        const glm::vec3 d = b - a;
        const float len = glm::length(d);
        // Coinciding ends give no direction, and the division below would produce invalid numbers.
        if (len < 1e-4f) return;
        const glm::vec3 y = d / len;
        // The cross product with world up vanishes for a vertical bar, so steep bars start from
        // the x axis instead. A buggy's front cage leg has y.y of about 0.82 and takes the cross
        // product; a monster strut, at about -0.97, takes the fallback.
        glm::vec3 x = glm::abs(y.y) < 0.9f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), y)) : glm::vec3(1, 0, 0);
        const glm::vec3 z = glm::cross(x, y);
        // The fallback x need not be at right angles to the bar, so it is derived again from y and
        // z.
        x = glm::cross(y, z);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(x, 0);
        m[1] = glm::vec4(y, 0);
        m[2] = glm::vec4(z, 0);
        m[3] = glm::vec4((a + b) * 0.5f, 1);
        mesh.append(mesh_builder::cylinder(r, len, 8), m, rgba(c));
    }
    Mesh mesh;
};

// Takes the mesh by value: callers move in a mesh they are done with, or pass one they keep, and
// every part ends up with its own copy. The returned pointer does not own the object.
GameObject* part(App& app, GameObject& parent, const std::string& name, Mesh mesh, std::shared_ptr<Material> mat) {
    GameObject* go = app.create_object(name, &parent);
    auto* f = go->add_component<MeshFilter>();
    mesh.changed();
    f->set_mesh(std::make_shared<Mesh>(std::move(mesh)));
    auto* r = go->add_component<MeshRenderer>();
    r->set_material(std::move(mat));
    return go;
}

// The wheel is centred on its own origin with the axle along x, so it can be placed by its hub and
// spun about x.
Mesh wheel_mesh(float radius, float width, bool chunky) {
    Shape s;
    const glm::mat4 axis_x = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    s.mesh.append(mesh_builder::cylinder(radius, width, 20), axis_x, rgba(kTyre));
    // The rim is 0.02 wider than the tyre, so it shows 0.01 on either side instead of flickering
    // in the same plane.
    s.mesh.append(mesh_builder::cylinder(radius * 0.62f, width + 0.02f, 14), axis_x, rgba(kRim));
    // Spokes, so a turning wheel shows that it turns.
    for (int k = 0; k < 3; ++k) {
        // Each box passes through the hub, so three of them at 0, 60 and 120 degrees make six
        // spokes. They reach 0.55 of the radius, inside the rim's 0.62.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * static_cast<float>(k)), {1, 0, 0});
        s.mesh.append(mesh_builder::box({width + 0.05f, radius * 1.1f, 0.07f}), m, rgba(kDark));
    }
    if (chunky)  // tread blocks on a monster tyre
        for (int k = 0; k < 12; ++k) {
            glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f * static_cast<float>(k)), {1, 0, 0});
            // Moving after turning carries the block out along the already turned y axis. The
            // other order would spin all twelve in place at the top of the tyre.
            m = glm::translate(m, {0, radius, 0});
            s.mesh.append(mesh_builder::box({width * 0.9f, 0.08f, 0.14f}), m, rgba(kTyre));
        }
    return s.mesh;
}

// The body of one style: paint, trim and glass in one vertex-coloured mesh; light positions returned.
struct Body {
    Shape shape;
    std::vector<glm::vec3> head, tail;
    float wheel_radius = kVehicleWheelRadius;
    // build_vehicle_model uses the same 0.32 as the width that needs no outward shift; change both
    // together.
    float wheel_width = 0.32f;
};

// Formula and buggy are built whole and return early. Other styles share the closed body below,
// and a style with no case of its own, or an unknown one, gets the default proportions.
Body build_body(const VehicleSpec& v) {
    Body b;
    Shape& s = b.shape;
    const Color p = v.paint, t = v.trim, under = shade(v.paint, 0.55f);
    const std::string& st = v.style;
    // Sets a mirrored pair of lamps at each end, left one first. z_back is used as given, so
    // callers pass it negative.
    auto lights = [&](float z_front, float z_back, float y, float x) {
        b.head = {{-x, y, z_front}, {x, y, z_front}};
        b.tail = {{-x, y, z_back}, {x, y, z_back}};
    };
    if (st == "formula") {
        s.box({0, -0.12f, 0.2f}, {0.7f, 0.36f, 3.6f}, p);            // tub
        // The nose starts at 2.3 - 0.45 = 1.85, inside the tub, which ends at 0.2 + 1.8 = 2.0, so
        // no gap shows between them.
        s.wedge({0, -0.12f, 2.3f}, {0.5f, 0.25f, 0.9f}, p, false);   // nose
        s.box({0, -0.28f, 2.75f}, {1.9f, 0.06f, 0.45f}, t);          // front wing
        s.box({0, 0.5f, -1.85f}, {1.6f, 0.08f, 0.5f}, t);            // rear wing
        s.box({-0.6f, 0.25f, -1.85f}, {0.06f, 0.5f, 0.55f}, t);
        s.box({0.6f, 0.25f, -1.85f}, {0.06f, 0.5f, 0.55f}, t);
        s.box({-0.62f, -0.1f, -0.2f}, {0.5f, 0.3f, 1.5f}, p);        // side pods
        s.box({0.62f, -0.1f, -0.2f}, {0.5f, 0.3f, 1.5f}, p);
        s.box({0, 0.15f, -0.3f}, {0.5f, 0.2f, 0.5f}, kDark);         // cockpit and driver
        s.box({0, 0.3f, -0.25f}, {0.26f, 0.26f, 0.3f}, t);
        s.box({0, 0.2f, -0.9f}, {0.4f, 0.45f, 0.9f}, p);             // engine cover
        lights(2.95f, -2.1f, -0.2f, 0.25f);
        b.wheel_width = 0.42f;
        return b;
    }
    if (st == "buggy") {
        s.box({0, -0.15f, 0.0f}, {1.5f, 0.3f, 3.4f}, p);
        s.wedge({0, 0.0f, 1.4f}, {1.3f, 0.35f, 0.9f}, p, false);
        const float y0 = 0.0f, y1 = 1.15f;
        for (float x : {-0.65f, 0.65f}) {  // roll cage
            // Front leg, roof rail and rear leg share their end points, so moving a corner means
            // changing two bars.
            s.bar({x, y0, 0.9f}, {x, y1, 0.1f}, 0.05f, t);
            s.bar({x, y1, 0.1f}, {x, y1, -0.9f}, 0.05f, t);
            s.bar({x, y1, -0.9f}, {x, y0, -1.3f}, 0.05f, t);
        }
        s.bar({-0.65f, y1, 0.1f}, {0.65f, y1, 0.1f}, 0.05f, t);
        s.bar({-0.65f, y1, -0.9f}, {0.65f, y1, -0.9f}, 0.05f, t);
        s.box({0, 0.25f, -0.4f}, {0.9f, 0.5f, 0.6f}, kDark);  // seats
        s.box({0, 0.15f, -1.5f}, {1.2f, 0.5f, 0.5f}, under);   // engine
        lights(1.9f, -1.78f, 0.05f, 0.45f);
        b.wheel_width = 0.42f;
        return b;
    }
    // Closed bodies: a lower body, a cabin with glass, bumpers and trim.
    float len = 4.1f, wid = 1.8f, bot = -0.3f, top = 0.3f;  // lower body
    float cab_len = 1.9f, cab_z = -0.2f, cab_h = 0.55f, cab_w = 1.5f;
    if (st == "sports") { top = 0.15f; cab_h = 0.42f; cab_len = 1.7f; cab_z = -0.35f; len = 4.3f; wid = 1.9f; }
    if (st == "muscle") { top = 0.3f; cab_h = 0.45f; cab_len = 1.6f; cab_z = -0.45f; len = 4.4f; }
    if (st == "rally")  { top = 0.3f; cab_h = 0.6f; cab_len = 2.0f; cab_z = -0.25f; }
    if (st == "pickup") { top = 0.35f; cab_h = 0.7f; cab_len = 1.4f; cab_z = 0.35f; len = 4.5f; }
    if (st == "van")    { top = 0.4f; cab_h = 1.0f; cab_len = 3.2f; cab_z = -0.35f; cab_w = 1.72f; len = 4.4f; }
    if (st == "monster") { bot = 0.2f; top = 0.85f; cab_h = 0.6f; cab_len = 1.8f; cab_z = -0.2f; b.wheel_radius = 0.62f; b.wheel_width = 0.55f; }
    const float mid = (bot + top) * 0.5f, h = top - bot;
    // Leaves 0.3 free at either end for the nose and tail pieces: with len 4.1 the block ends at z
    // = 1.75 and the nose box fills 1.75 to 2.05.
    s.box({0, mid, 0}, {wid, h, len - 0.6f}, p);
    s.wedge({0, bot + h * 0.5f, len * 0.5f - 0.3f + 0.15f}, {wid, h * 0.5f, 0.3f}, p, false);  // sloped nose
    s.box({0, bot + h * 0.25f, len * 0.5f - 0.15f}, {wid, h * 0.5f, 0.3f}, p);
    s.box({0, mid, -(len * 0.5f - 0.15f)}, {wid, h, 0.3f}, p);
    s.box({0, bot + 0.06f, len * 0.5f + 0.02f}, {wid + 0.04f, 0.16f, 0.16f}, t);   // bumpers
    s.box({0, bot + 0.06f, -len * 0.5f - 0.02f}, {wid + 0.04f, 0.16f, 0.16f}, t);
    s.box({0, bot - 0.02f, 0}, {wid - 0.2f, 0.06f, len - 0.8f}, under);             // sill
    // Cabin: glass band with a painted roof.
    const float cab_y = top + cab_h * 0.5f;
    // The glass stops 0.08 below the cabin height to make room for the roof. With the defaults it
    // spans y 0.30 to 0.77 and the roof 0.77 to 0.85.
    s.box({0, cab_y - 0.04f, cab_z}, {cab_w, cab_h - 0.08f, cab_len}, kGlass);
    s.box({0, top + cab_h - 0.04f, cab_z}, {cab_w + 0.04f, 0.08f, cab_len + 0.04f}, p);
    for (float x : {-cab_w * 0.5f, cab_w * 0.5f}) {  // pillars
        // Pillars are centred on the side glass, so half their 0.08 width stands out of it. The
        // 0.06 inset is half their depth and keeps them flush with the cabin's end.
        s.box({x, cab_y, cab_z + cab_len * 0.5f - 0.06f}, {0.08f, cab_h, 0.12f}, p);
        s.box({x, cab_y, cab_z - cab_len * 0.5f + 0.06f}, {0.08f, cab_h, 0.12f}, p);
    }
    // Trim that tells the styles apart.
    if (st == "sports" || st == "muscle" || st == "coupe") {
        // The stripe's upper face lies 0.015 above the hood, enough to keep the two surfaces from
        // fighting for the same depth.
        s.box({-0.25f, top + 0.005f, len * 0.25f}, {0.18f, 0.02f, len * 0.45f}, t);  // racing stripes
        s.box({0.25f, top + 0.005f, len * 0.25f}, {0.18f, 0.02f, len * 0.45f}, t);
    }
    if (st == "sports" || st == "rally") {  // rear wing
        s.box({0, top + 0.35f, -len * 0.5f + 0.25f}, {wid - 0.1f, 0.06f, 0.35f}, t);
        // The posts rise from top to top + 0.34, ending inside the wing, whose underside is at top
        // + 0.32.
        s.box({-0.6f, top + 0.17f, -len * 0.5f + 0.25f}, {0.06f, 0.34f, 0.2f}, t);
        s.box({0.6f, top + 0.17f, -len * 0.5f + 0.25f}, {0.06f, 0.34f, 0.2f}, t);
    }
    if (st == "muscle") s.box({0, top + 0.1f, len * 0.2f}, {0.6f, 0.2f, 0.8f}, t);  // hood scoop
    if (st == "rally") {
        s.box({0, top + cab_h + 0.08f, cab_z + 0.3f}, {1.1f, 0.1f, 0.12f}, kDark);  // roof light bar
        s.box({-wid * 0.5f - 0.01f, mid, 0}, {0.02f, 0.22f, len - 0.9f}, t);       // side stripes
        s.box({wid * 0.5f + 0.01f, mid, 0}, {0.02f, 0.22f, len - 0.9f}, t);
    }
    if (st == "pickup") {  // the bed: open at the top, walls in paint, floor dark
        // Floor and side walls have fixed z values that suit the pickup's len of 4.5; the rear
        // wall follows len, so a new length means adjusting them as well.
        s.box({0, top + 0.02f, -1.05f}, {wid - 0.2f, 0.04f, 1.8f}, kDark);
        s.box({-wid * 0.5f + 0.05f, top + 0.2f, -1.05f}, {0.1f, 0.4f, 1.9f}, p);
        s.box({wid * 0.5f - 0.05f, top + 0.2f, -1.05f}, {0.1f, 0.4f, 1.9f}, p);
        s.box({0, top + 0.2f, -len * 0.5f + 0.1f}, {wid, 0.4f, 0.1f}, t);
        s.bar({-0.7f, top + cab_h + 0.1f, cab_z - cab_len * 0.5f}, {0.7f, top + cab_h + 0.1f, cab_z - cab_len * 0.5f}, 0.05f, t);
    }
    if (st == "van") s.box({0, top + 0.3f, 0}, {wid + 0.02f, 0.18f, len - 0.7f}, t);  // belt line
    if (st == "monster") {
        // The struts run from the raised underside down to y = -0.35, the height of the wheel
        // centres at rest, and spread from x 0.7 to 0.84, close to the hardpoints at 0.85.
        for (float x : {-0.7f, 0.7f})
            for (float z : {1.3f, -1.3f}) s.bar({x, bot, z}, {x * 1.2f, -0.35f, z}, 0.08f, kDark);  // struts
        s.box({0, bot - 0.1f, 0}, {0.4f, 0.2f, 3.0f}, kDark);
        s.box({-wid * 0.5f - 0.01f, mid, 0}, {0.02f, 0.25f, len - 1.0f}, t);
        s.box({wid * 0.5f + 0.01f, mid, 0}, {0.02f, 0.25f, len - 1.0f}, t);
    }
    // The lamps sit 0.01 beyond the body ends so they are not buried. The default body puts them
    // at x = 0.6, y = 0.09, z = 2.06 and -2.06.
    lights(len * 0.5f + 0.01f, -len * 0.5f - 0.01f, mid + h * 0.15f, wid * 0.5f - 0.3f);
    return b;
}

}  // namespace

// Adds a new "Model" child without looking for an existing one; removing the old car is up to the
// caller. The pointers in the result do not own their objects and are of no use once the root is
// destroyed.
VehicleModel build_vehicle_model(App& app, GameObject& parent, const VehicleSpec& entry) {
    VehicleModel out;
    VehicleMaterials& mats = materials(app);
    GameObject* root = app.create_object("Model", &parent);
    out.root = root;
    Body body = build_body(entry);
    // The mesh is moved out here; after this only the lamp positions and wheel sizes of body are
    // read.
    part(app, *root, "Body", std::move(body.shape.mesh), mats.body);

    Mesh head, tail;
    for (const auto& p : body.head) head.append(mesh_builder::box({0.34f, 0.14f, 0.05f}), glm::translate(glm::mat4(1.0f), p));
    for (const auto& p : body.tail) tail.append(mesh_builder::box({0.34f, 0.12f, 0.05f}), glm::translate(glm::mat4(1.0f), p));
    part(app, *root, "Headlights", std::move(head), mats.head);
    // Both tail lamps are one mesh on one object, so a single entry switches the pair.
    out.brake_lights.push_back(part(app, *root, "Taillights", std::move(tail), mats.tail));

    // The order must match kVehicleWheelPositions, since one index picks the name, the hardpoint
    // and the slot in out.wheels.
    static const char* kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    const Mesh wheel = wheel_mesh(body.wheel_radius, body.wheel_width, entry.style == "monster");
    for (int i = 0; i < 4; ++i) {
        GameObject* w = part(app, *root, kWheelNames[i], wheel, mats.body);
        glm::vec3 p = kVehicleWheelPositions[static_cast<size_t>(i)];
        p.y -= kVehicleSuspensionRest;
        // Wide wheels stick out a little, so they do not cut into the body.
        p.x += (p.x < 0 ? -1.0f : 1.0f) * (body.wheel_width - 0.32f) * 0.5f;
        // A front left wheel 0.42 wide lands at x = -0.85 - 0.05 = -0.90, y = -0.35. The inner
        // face stays 0.69 from the centre line whatever the width.
        w->local_position = p;
        out.wheels[static_cast<size_t>(i)] = w;
    }
    return out;
}

// May be called again after vehicleIndex changes; the pointers in model_ are then replaced by
// those of the new car.
void VehicleModelBuilder::Rebuild() {
    GameObject& self = game_object();
    // A copy of an object that already had its model carries the old parts without meshes; drop them.
    while (GameObject* old = self.find_child("Model")) {
        // The new name hides the old root from find_child at once, so the loop ends even if
        // destruction is carried out later, and the new "Model" is not confused with it.
        old->name = "Model (old)";
        old->set_active(false);
        app().destroy(old);
    }
    const VehicleCatalog& cat = VehicleCatalog::shipped(app());
    const VehicleSpec& entry = cat.at(vehicleIndex);
    model_ = build_vehicle_model(app(), self, entry);
    // On a drivable car the catalog also sets how it drives.
    if (auto* car = self.get_component<VehicleController>()) {
        // Without this a second Rebuild would append four more wheels behind the handles of the
        // removed ones.
        car->wheel_models.clear();
        for (GameObject* w : model_.wheels) car->wheel_models.push_back(Handle<GameObject>(w));
        car->maxspeed = entry.topSpeed;
        const auto* body = self.get_component<Rigidbody>();
        // Scaling by mass gives heavy and light cars the acceleration their entry states: 1200 kg
        // at 8 gives a force of 9600. The 1200 stands in when there is no Rigidbody.
        car->engine_force = (body ? body->mass : 1200.0f) * entry.acceleration;
        // The lock grows by two degrees per handling point, so a handling of 5 gives 34; no limit
        // is applied here.
        car->steer_angle = 24.0f + 2.0f * entry.handling;
        // The steering settings belong to the catalog as a whole, not to the entry, so they do not
        // vary with vehicleIndex.
        car->set_steering(cat.steering);
    }
}

}  // namespace sy
