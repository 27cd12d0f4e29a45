// .NET's own binary formatter on the game's two save records, for the save
// test: "write DIR" writes a weapon save and a property save from this
// program's library; "read DIR" reads the game's files into this program's
// classes, whatever library wrote them, and prints their arrays.
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GunSave {
  public bool[] boughtGuns = new bool[15];
  public int[] ammo = new int[15];
}

[Serializable]
public class Property {
  public bool[] RealEstate = new bool[10];
}

// The game's library is not this one: bind its classes to ours by name.
sealed class AnyLibrary : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    return typeof(AnyLibrary).Assembly.GetType(typeName) ?? Type.GetType(typeName + ", " + assemblyName);
  }
}

static class Program {
  static void Write(string path, object record) {
    using (FileStream file = File.Create(path)) new BinaryFormatter().Serialize(file, record);
  }

  static T Read<T>(string path) {
    var formatter = new BinaryFormatter();
    formatter.Binder = new AnyLibrary();
    using (FileStream file = File.OpenRead(path)) return (T)formatter.Deserialize(file);
  }

  static string Line<T>(string name, T[] values) {
    return name + " " + string.Join(" ", Array.ConvertAll(values, v => v.ToString()));
  }

  static int Main(string[] args) {
    string dir = args[1];
    if (args[0] == "write") {
      var guns = new GunSave();
      guns.boughtGuns[2] = true;  // the pistol
      guns.ammo[2] = 30;
      guns.ammo[0] = 7;  // the rifle is not owned: its rounds are not restored
      Write(Path.Combine(dir, "GunSave.qavro"), guns);
      var properties = new Property();
      properties.RealEstate[1] = true;
      Write(Path.Combine(dir, "PDealer.qavro"), properties);
      return 0;
    }
    GunSave saved = Read<GunSave>(Path.Combine(dir, "GunSave.qavro"));
    Console.WriteLine(Line("boughtGuns", saved.boughtGuns));
    Console.WriteLine(Line("ammo", saved.ammo));
    Console.WriteLine(Line("RealEstate", Read<Property>(Path.Combine(dir, "PDealer.qavro")).RealEstate));
    return 0;
  }
}
