/*
 * Assembles one template per hired worker in two steps. MakeWorker builds the same body for each,
 * differing only in name and figure look, and returns its Worker; Task then adds chore components
 * to that same object and lists them in Worker::Tasks. What a worker does is therefore set by the
 * Task calls made on it, directly or through Supplier.
 */
#include "content/WorkerTemplates.h"

#include <string>

#include "content/Assets.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "content/World1Pieces.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/CarrierPack_Stack.h"
#include "player/Container.h"
#include "production/HoarderType.h"
#include "staff/AITask_DispenceItem.h"
#include "staff/AITask_EmptyHand.h"
#include "staff/AITask_FillHoarder.h"
#include "staff/AITask_GetItem.h"
#include "staff/AITask_PickWaste.h"
#include "staff/AITask_Reception.h"
#include "staff/AITask_TargetCheck.h"
#include "workers/NavmeshMovement.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic::content {
namespace {

// A worker's body: a trigger capsule the zones recognise as a carrier (it pushes nobody),
// the agent and mover, the posed figure, the carried column on its back, its data.
Worker& MakeWorker(AssetRegistry& r, const std::string& name, const FigureLook& look) {
  GameObject& root = r.CreateTemplate(name);
  root.SetTag("Container");
  CapsuleCollider& body = root.AddComponent<CapsuleCollider>();
  body.isTrigger = true;
  // Half the height of 2, so the capsule spans y 0 to 2 and the root's origin lies at the feet.
  body.center = {0, 1, 0};
  body.radius = kWorker.radius;
  body.height = 2.0f;
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.radius = kWorker.radius;
  agent.speed = Asset<ScriptableFloat>("WorkerMoveSpeed").Value();
  agent.acceleration = kWorker.acceleration;
  agent.stoppingDistance = kWorker.stoppingDistance;
  NavmeshMovement& mover = root.AddComponent<NavmeshMovement>();
  // The agent's speed above is a number read once, here; the mover is handed the shared asset
  // itself.
  mover.speed = ScriptableProperty<float>::Shared(Asset<ScriptableFloat>("WorkerMoveSpeed"));
  mover.rotationSpeed = kWorker.rotationSpeed;

  SceneBuilder b(root.scene());
  GameObject& figure = b.Object("Figure", {}, &root);
  Animator& anim = PosedFigure(b, figure, look);
  mover.Graphic = Ref<Transform>(&figure.transform());
  mover.Anim = Ref<Animator>(&anim);
  // A child of the figure rather than of the root, so the carried column moves and turns with the
  // drawn body.
  GameObject& pack = b.Object("Pack", {0.0f, 0.95f, -0.42f}, &figure);
  CarrierPack_Stack& stack = pack.AddComponent<CarrierPack_Stack>();
  stack.anim = Ref<Animator>(&anim);

  Container& carrier = root.AddComponent<Container>();
  carrier.pack = Ref<CarrierPack>(&stack);
  // All the templates point at this one asset, so a change to its value reaches every kind of
  // worker.
  carrier.capacity = &Asset<ScriptableInt>("WorkerCarryCapacity");
  root.AddComponent<WorkerData>();
  return root.AddComponent<Worker>();
}

// Adding the component alone would leave it out of Tasks; the list keeps the order of the calls.
// The returned reference lets the caller set the chore's fields.
template <class T>
T& Task(Worker& w) {
  T& task = w.gameObject().AddComponent<T>();
  w.Tasks.push_back(Ref<AITask>(&task));
  return task;
}

// Fetch and fill: the stocker serves shelves, the material carrier the machines.
void Supplier(Worker& w, HoarderType serves) {
  Task<AITask_EmptyHand>(w);
  Task<AITask_FillHoarder>(w).maxStandDuration = kWorker.maxStandSeconds;
  Task<AITask_GetItem>(w);
  // The kind of hoarder is the only setting in which the two suppliers' chores differ.
  Task<AITask_TargetCheck>(w).targetHoarder = serves;
}

}  // namespace

void RegisterWorkerTemplates(AssetRegistry& r) {
  Task<AITask_Reception>(MakeWorker(r, "Cashier", kFigureLooks.cashier));
  Supplier(MakeWorker(r, "Stocker", kFigureLooks.stocker), HoarderType::Shelf);
  Supplier(MakeWorker(r, "MaterialCarrier", kFigureLooks.carrier), HoarderType::Factory);
  // Held in a local because two chores go on one worker; a second MakeWorker call would create
  // another template.
  Worker& cleaner = MakeWorker(r, "Cleaner", kFigureLooks.cleaner);
  Task<AITask_PickWaste>(cleaner);
  Task<AITask_DispenceItem>(cleaner);
}

}  // namespace clinic::content
